#pragma once

// Field values written in a script line rather than in a scene file. The text goes through the
// field's own reader from the component table, so a script accepts exactly what a scene file
// accepts, plus two shorthands: a bare word is a string, and space-separated numbers are an
// array ("1 2 3" for a vector).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/field_traits.h"

namespace engine {

// The JSON values `text` may stand for, in the order they are tried: the text as JSON (when it
// is valid JSON), the text as a string, the numbers as an array (when every word is a number).
std::vector<Json> textCandidates(const std::string& text);

using JsonReader = std::function<Status(const Json& value, ReadContext& ctx)>;

// Tries each candidate with `read`, each with a fresh context whose references resolve through
// `resolve` and whose asset names are checked by `assets`. The first that reads (references
// included) wins; otherwise the error of the first candidate is returned.
Status readFromText(const std::string& text, const ReadContext::Resolver& resolve,
                    const ReadContext::AssetCheck& assets, const JsonReader& read);

// Sets one field of a live component from text (a scenario's `set`).
Status setFieldFromText(Component& c, const Member<Component>& field, const std::string& label,
                        const std::string& text, const ReadContext::Resolver& resolve,
                        const ReadContext::AssetCheck& assets);

}  // namespace engine
