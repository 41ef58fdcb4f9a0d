/*
 * Gives FluidSynth one log function per level: panics and errors share a printer to stderr, and
 * the other three levels get null, which silences them; call_once lets repeated or concurrent
 * calls install this a single time.
 */
#include "platform/FluidSynthLog.h"

#include <cstdio>
#include <fluidsynth.h>
#include <mutex>

namespace platform {
namespace {

void logError(int /*level*/, const char* message, void* /*data*/) {
    std::fprintf(stderr, "fluidsynth: %s\n", message);
}

} // namespace

void routeFluidSynthLog() {
    static std::once_flag routed;
    std::call_once(routed, [] {
        fluid_set_log_function(FLUID_PANIC, logError, nullptr);
        fluid_set_log_function(FLUID_ERR, logError, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

} // namespace platform
