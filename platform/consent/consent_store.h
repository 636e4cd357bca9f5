#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class Log;

// A player's answer to one section of the consent dialog.
enum class ConsentState { Unknown, No, Yes };

// The answers per section, kept in one small file in the data directory ("consent.json").
// Each answer is on disk before set() returns; a damaged file is logged and read as no
// answers. An empty path keeps the answers in memory only (tests).
class ConsentStore {
  public:
    static constexpr const char* kFileName = "consent.json";

    ConsentStore(std::string path, Log& log);
    ConsentState state(std::string_view section) const;
    void set(std::string_view section, ConsentState state);

  private:
    void save() const;

    std::string m_path;
    Log& m_log;
    std::map<std::string, ConsentState, std::less<>> m_states;
};

}  // namespace engine
