#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace engine::test {

// A log that only captures, so expected damage reports do not clutter the test output.
class QuietLog : public Log {
  public:
    QuietLog() { setEchoToStderr(false); }
};

// A file's bytes, or empty when it cannot be read; and a file replaced by `bytes`.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// Opens the saved store in `dir` or throws with its message, which fails the running test.
std::unique_ptr<Prefs> openStore(const std::string& dir, Log& log);

// Keys a game could plausibly produce that break naive SQL or string handling.
std::vector<std::string> oddKeys();

// Floats whose bits a lossy round trip (through text, or a REAL column with integer
// affinity) would change.
std::vector<float> trickyFloats();

// Same type and value; floats bit for bit.
bool sameValue(const Prefs::Value& a, const Prefs::Value& b);
void expectSameEntries(const std::vector<Prefs::Entry>& actual,
                       const std::vector<Prefs::Entry>& expected);

}  // namespace engine::test
