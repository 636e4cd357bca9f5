/*
 * Holds the answers in a map that is filled from a JSON object at construction and written back
 * whole on every set(). Reading never fails the caller: what cannot be used counts as unanswered.
 */
#include "platform/consent/consent_store.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/store/data_directory.h"

namespace engine {

namespace {

const char* textOf(ConsentState s) {
    return s == ConsentState::Yes ? "yes" : s == ConsentState::No ? "no" : "unknown";
}

ConsentState stateOf(const std::string& text) {
    // Text other than "yes" and "no" reads as Unknown, never as consent.
    return text == "yes"  ? ConsentState::Yes
           : text == "no" ? ConsentState::No
                          : ConsentState::Unknown;
}

}  // namespace

ConsentStore::ConsentStore(std::string path, Log& log) : m_path(std::move(path)), m_log(log) {
    if (m_path.empty()) return;
    std::ifstream in(m_path);
    // A file that cannot be opened, as on a first run, means no answers and is not logged.
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // Text that does not parse becomes a null value, so it takes the same damaged-file path as
    // valid JSON that is not an object.
    auto json = tryJsonText(text.str()).value_or(Json());
    if (!json.is_object()) {
        m_log.write("Consent: " + m_path + " is damaged; starting with no answers");
        return;
    }
    // One entry of the wrong type is passed over without losing the others.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.value().is_string()) m_states[it.key()] = stateOf(it.value().get<std::string>());
}

ConsentState ConsentStore::state(std::string_view section) const {
    auto it = m_states.find(section);
    return it == m_states.end() ? ConsentState::Unknown : it->second;
}

void ConsentStore::set(std::string_view section, ConsentState state) {
    m_states[std::string(section)] = state;
    save();
}

void ConsentStore::save() const {
    if (m_path.empty()) return;
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [k, v] : m_states) json[k] = textOf(v);
    if (!writeFileDurably(m_path, json.dump() + "\n"))
        m_log.write("Consent: cannot write " + m_path + "; the answer holds for this run only");
}

}  // namespace engine
