#pragma once

namespace engine {

// Tells the page the game has ended with `code`: in the browser the runtime outlives main()
// (its first wait for a frame already returns from it), so the page cannot tell the end from
// emscripten's own exit calls. Natively the exit code itself says it, and this does nothing.
void reportExit(int code);

}  // namespace engine
