#include "platform/core/json_text.h"

namespace engine {
namespace {

std::string place(std::size_t line, std::size_t column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Brackets outside strings, counted without building anything, so that a file of a hundred
// thousand '[' costs one pass and no stack.
std::optional<std::string> depthFault(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    std::size_t line = 1;
    std::size_t column = 0;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " +
                       place(line, column);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// Builds nothing; keeps the first fault and where it sits. Numbers out of range (1e309) arrive
// here too, which the exception-free parse only reports as "discarded".
class FaultFinder : public Json::json_sax_t {
  public:
    std::string what;
    std::size_t byte = 0;  // where the faulty token starts

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        what = e.what();
        // The lexer stands just past the token; the place named is where the token starts.
        byte = position >= token.size() ? position - token.size() : 0;
        return false;
    }
};

std::string placeOfByte(std::string_view text, std::size_t end) {
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < end && i < text.size(); ++i) {
        ++column;
        if (text[i] == '\n') {
            ++line;
            column = 0;
        }
    }
    return place(line, column);
}

std::string syntaxFault(std::string_view text) {
    FaultFinder finder;
    Json::sax_parse(text, &finder);
    if (finder.what.empty()) return "not valid JSON";
    // "[json.exception.parse_error.101] parse error at line 1, column 14: ..." names its own
    // place; the other faults ("number overflow parsing '1e309'") get the lexer's.
    if (auto at = finder.what.find("parse error"); at != std::string::npos)
        return finder.what.substr(at);
    auto end = finder.what.find("] ");
    std::string what = end == std::string::npos ? finder.what : finder.what.substr(end + 2);
    return what + " at " + placeOfByte(text, finder.byte + 1);
}

}  // namespace

std::optional<std::string> jsonTextFault(std::string_view text) {
    if (auto deep = depthFault(text)) return deep;
    if (!Json::parse(text, nullptr, false).is_discarded()) return std::nullopt;
    return syntaxFault(text);
}

Result<Json> parseJsonText(std::string_view text, const std::string& file) {
    if (!depthFault(text)) {
        Json j = Json::parse(text, nullptr, false);
        if (!j.is_discarded()) return j;
    }
    std::optional<std::string> fault = jsonTextFault(text);
    return Result<Json>::failure(file + ": not valid JSON: " + fault.value_or("unknown fault"));
}

std::optional<Json> tryJsonText(std::string_view text) {
    if (depthFault(text)) return std::nullopt;
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

}  // namespace engine
