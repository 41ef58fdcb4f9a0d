// Where FluidSynth's own log goes: its warnings and chatter are dropped, its
// errors reach stderr.
#pragma once

namespace platform {

// Installs the routing once for the whole process.
void routeFluidSynthLog();

} // namespace platform
