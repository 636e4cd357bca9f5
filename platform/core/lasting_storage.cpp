#include "platform/core/lasting_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void persistSavedFiles() {
#ifdef __EMSCRIPTEN__
    // The page's flush (web/pre.js) queues behind one under way, so none is lost.
    EM_ASM({
        if (Module.flushSaves) Module.flushSaves();
    });
#endif
}

}  // namespace engine
