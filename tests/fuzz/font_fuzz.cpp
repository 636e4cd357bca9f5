// Font files as the UI loads them: a damaged font must fall back to the built-in one. The
// loader reads a path, so each input goes into one memory file the process keeps open.

#include <imgui.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/ui/ui_font_loader.h"
#include "platform/ui/ui_painter.h"
#include "tests/fuzz/fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = [] {
        int made = ::memfd_create("font", 0);
        if (made < 0) std::abort();
        return made;
    }();
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    static engine::Log* log = [] {
        auto* l = new engine::Log();
        l->setEchoToStderr(false);
        return l;
    }();
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    ImFontAtlas atlas;
    engine::UiFonts fonts;
    engine::loadUiFonts(atlas, fonts, path, "fuzz.ttf", *log);
    log->clearCaptured();
    return 0;
}
