/*
 * Text helpers for the record tables' messages, plus the step from a file's text to JSON.
 */
#include "platform/core/record_table.h"

#include <sstream>

#include "platform/core/json_text.h"

namespace engine {

std::string describeNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Quotes each word: a, b and c give "a", "b" or "c"; an empty list gives an empty string.
std::string listOfChoices(const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += i + 1 == words.size() ? " or " : ", ";
        out += "\"" + words[i] + "\"";
    }
    return out;
}

std::string joinPath(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

Result<Json> parseRecordText(const std::string& text, const std::string& file) {
    return parseJsonText(text, file);
}

}  // namespace engine
