#pragma once

#include <string>
#include <vector>

#include "platform/app/app.h"

namespace engine {

// The App of a run without a window (tests, benchmarks, the autopilot demo): a 1280×720
// landscape screen unless told otherwise, and links recorded instead of opened.
class HeadlessApp : public App {
  public:
    explicit HeadlessApp(Engine& engine) : App(engine) {}

    int screenWidth() const override { return m_width; }
    int screenHeight() const override { return m_height; }
    void setScreenSize(int width, int height) {
        m_width = width;
        m_height = height;
    }

    // Links that passed the filter, in order.
    const std::vector<std::string>& openedLinks() const { return m_opened; }

  protected:
    bool openInSystem(const std::string& url) override {
        m_opened.push_back(url);
        return true;
    }

  private:
    int m_width = 1280;
    int m_height = 720;
    std::vector<std::string> m_opened;
};

}  // namespace engine
