/*
 * A signal only sets a flag, never cleared here, which the run has to poll through
 * stopSignalled().
 */
#include "app/stop_signals.h"

#include <csignal>

namespace game {

namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void onStopSignal(int) { g_stop = 1; }

}  // namespace

void catchStopSignals() {
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}

bool stopSignalled() { return g_stop != 0; }

}  // namespace game
