#include "app/prefs_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/scenario/value_text.h"
#include "platform/store/prefs.h"

namespace game {

namespace {

std::string jsonString(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string prefsJson(const engine::Prefs& prefs) {
    std::string out = "{";
    bool first = true;
    // What the disk holds: after a failed write, memory is ahead of it, and a dump that showed
    // memory would promise progress the next start does not have.
    for (const engine::Prefs::Entry& e : prefs.storedEntries()) {
        if (!first) out += ',';
        first = false;
        out += jsonString(e.key) + ':';
        if (auto* i = std::get_if<std::int32_t>(&e.value)) {
            out += std::to_string(*i);
        } else if (auto* f = std::get_if<float>(&e.value)) {
            out += std::isfinite(*f) ? engine::formatFloat(*f) : "null";
        } else {
            out += jsonString(std::get<std::string>(e.value));
        }
    }
    return out + "}";
}

}  // namespace game
