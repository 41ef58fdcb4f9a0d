#include "platform/FluidSynthLog.h"

#include <cstdio>
#include <fluidsynth.h>
#include <mutex>

namespace platform {
namespace {

std::mutex logMutex;
std::vector<std::string>* heldErrors = nullptr;

void printError(const char* message) {
    std::fprintf(stderr, "fluidsynth: %s\n", message);
}

void logError(int /*level*/, const char* message, void* /*data*/) {
    const std::lock_guard lock(logMutex);
    if (heldErrors != nullptr) {
        heldErrors->emplace_back(message);
    } else {
        printError(message);
    }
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

HeldFluidSynthErrors::HeldFluidSynthErrors() {
    routeFluidSynthLog();
    const std::lock_guard lock(logMutex);
    heldErrors = &errors_;
}

HeldFluidSynthErrors::~HeldFluidSynthErrors() {
    const std::lock_guard lock(logMutex);
    heldErrors = nullptr;
}

void HeldFluidSynthErrors::print() const {
    const std::lock_guard lock(logMutex);
    for (const std::string& error : errors_) {
        printError(error.c_str());
    }
}

} // namespace platform
