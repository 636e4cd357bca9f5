/*
 * Hands the exit code to the page's `Module.gameEnded` in browser builds, if the page defines it.
 */
#include "platform/app/exit_report.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
EM_JS(void, tellPageGameEnded, (int code), {
    if (Module.gameEnded) Module.gameEnded(code);
});
}  // namespace
#endif

namespace engine {

void reportExit([[maybe_unused]] int code) {
#ifdef __EMSCRIPTEN__
    tellPageGameEnded(code);
#endif
}

}  // namespace engine
