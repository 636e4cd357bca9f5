#pragma once

namespace game {

// SIGINT and SIGTERM end a headless run as closing the window ends a window run (the window
// system turns them into its quit event there): at the end of the frame, with the scene's
// destroy hooks run, the store closed and --dump-prefs printed.
void catchStopSignals();
bool stopSignalled();

}  // namespace game
