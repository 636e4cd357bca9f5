/*
 * Turns script text into a field value by offering a reader several JSON readings of it, in order,
 * until one is accepted. setFieldFromText passes a reader bound to a live component into
 * readFromText, which gets its candidates from textCandidates.
 */
#include "platform/scenario/field_text.h"

#include "platform/core/json_text.h"
#include "platform/scenario/value_text.h"

namespace engine {

std::vector<Json> textCandidates(const std::string& text) {
    std::vector<Json> out;
    if (std::optional<Json> parsed = tryJsonText(text)) out.push_back(std::move(*parsed));
    // Added without a condition, so the list is never empty; readFromText relies on that when it
    // returns its first error.
    out.emplace_back(text);

    Json numbers = Json::array();
    std::size_t pos = 0;
    bool allNumbers = true;
    while (allNumbers) {
        pos = text.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) break;
        std::size_t end = text.find_first_of(" \t", pos);
        auto n = parseNumber(std::string_view(text).substr(
            pos, end == std::string::npos ? std::string::npos : end - pos));
        if (n) {
            numbers.push_back(*n);
        } else {
            allNumbers = false;
        }
        pos = end;
    }
    // "1 2 3" gives the string and then [1, 2, 3]; "5" gives the number, the string and then [5].
    // Blank text has no words, so the empty test keeps out an empty array.
    if (allNumbers && !numbers.empty()) out.push_back(std::move(numbers));
    return out;
}

Status readFromText(const std::string& text, const ReadContext::Resolver& resolve,
                    const ReadContext::AssetCheck& assets, const JsonReader& read) {
    std::optional<Status> firstError;
    for (const Json& candidate : textCandidates(text)) {
        ReadContext ctx(resolve, assets);
        Status s = read(candidate, ctx);
        if (s) s = ctx.finish();
        if (s) return s;
        if (!firstError) firstError = std::move(s);
    }
    return *firstError;
}

Status setFieldFromText(Component& c, const Member<Component>& field, const std::string& label,
                        const std::string& text, const ReadContext::Resolver& resolve,
                        const ReadContext::AssetCheck& assets) {
    return readFromText(text, resolve, assets, [&](const Json& j, ReadContext& ctx) {
        return field.read(c, j, ctx, label);
    });
}

}  // namespace engine
