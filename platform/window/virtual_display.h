#pragma once

#include <memory>
#include <string>

namespace engine {

// A private X server (Xvfb) for window tests and benchmarks on machines without a display:
// starting one points DISPLAY at it and asks Mesa for software OpenGL; stopping it puts
// DISPLAY back.
class VirtualDisplay {
  public:
    // Null, with the reason in `error`, when Xvfb is missing or does not come up.
    static std::unique_ptr<VirtualDisplay> start(int width = 1920, int height = 1080,
                                                 std::string* error = nullptr);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& display() const { return m_display; }

  private:
    VirtualDisplay(int pid, std::string display, std::string previous, bool hadPrevious);
    int m_pid;
    std::string m_display;
    std::string m_previous;
    bool m_hadPrevious;
};

}  // namespace engine
