#include "platform/consent/consent_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/json_text.h"
#include "platform/core/lasting_storage.h"
#include "platform/core/log.h"

namespace engine {

namespace {

const char* textOf(ConsentState s) {
    return s == ConsentState::Yes ? "yes" : s == ConsentState::No ? "no" : "unknown";
}

ConsentState stateOf(const std::string& text) {
    return text == "yes"  ? ConsentState::Yes
           : text == "no" ? ConsentState::No
                          : ConsentState::Unknown;
}

// Written beside the file, synced and renamed over it: a crash leaves the old answers or the
// new ones, never half a file.
bool writeDurably(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) return false;
    persistSavedFiles();
    return true;
}

}  // namespace

ConsentStore::ConsentStore(std::string path, Log& log) : m_path(std::move(path)), m_log(log) {
    if (m_path.empty()) return;
    std::ifstream in(m_path);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    auto json = tryJsonText(text.str()).value_or(Json());
    if (!json.is_object()) {
        m_log.write("Consent: " + m_path + " is damaged; starting with no answers");
        return;
    }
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
    if (!writeDurably(m_path, json.dump() + "\n"))
        m_log.write("Consent: cannot write " + m_path + "; the answer holds for this run only");
}

}  // namespace engine
