/*
 * Prints a JSON tree as indented text by recursion: a value that is flat and short enough goes out
 * on one line, and a container that is not opens a block and hands each entry back to the same
 * function two spaces deeper. Text gathers in one string passed down by reference, in the tree's
 * own insertion order.
 */
#include "tools/levelgen/json_writer.h"

#include <algorithm>

namespace levelgen {

namespace {

constexpr std::size_t kLineWidth = 110;

bool scalar(const Json& j) { return !j.is_object() && !j.is_array(); }

// Objects and arrays that hold only scalars, or arrays of such, fit on one line when short.
bool flat(const Json& j) {
    if (scalar(j)) return true;
    // Going over an object yields its values, so one nested object, even an empty one, forces the
    // block form.
    for (const auto& item : j) {
        if (scalar(item)) continue;
        if (item.is_array() && std::all_of(item.begin(), item.end(), scalar)) continue;
        return false;
    }
    return true;
}

void write(const Json& j, int indent, std::string& out) {
    if (flat(j)) {
        std::string line = j.dump(-1);
        // The compact dump has no spaces; a space after each separator reads better.
        std::string spaced;
        bool inString = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            spaced += c;
            if (c == '"' && (i == 0 || line[i - 1] != '\\')) inString = !inString;
            if (!inString && (c == ',' || c == ':')) spaced += ' ';
        }
        // Scalars ignore the width, since a long string has no entries to break into.
        if (spaced.size() + static_cast<std::size_t>(indent) <= kLineWidth || scalar(j)) {
            out += spaced;
            return;
        }
    }
    const std::string pad(static_cast<std::size_t>(indent) + 2, ' ');
    const bool object = j.is_object();
    out += object ? "{\n" : "[\n";
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out += pad;
        // Dumping the key as JSON quotes and escapes it; array entries have no key to ask for.
        if (object) out += Json(it.key()).dump() + ": ";
        write(*it, indent + 2, out);
        if (i + 1 < j.size()) out += ",";
        out += "\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + (object ? "}" : "]");
}

}  // namespace

std::string writeJson(const Json& json) {
    std::string out;
    write(json, 0, out);
    out += "\n";
    return out;
}

}  // namespace levelgen
