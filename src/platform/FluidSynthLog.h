// Where FluidSynth's own log goes: its warnings and chatter are dropped, its
// errors reach stderr, except while a HeldFluidSynthErrors keeps them back.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Installs the routing once for the whole process.
void routeFluidSynthLog();

// Holds back the errors FluidSynth logs while it lives, for an attempt whose
// failure may be expected (a sound server that is not running while another
// audio output works). print() shows them when the failure turned out to matter.
class HeldFluidSynthErrors {
public:
    HeldFluidSynthErrors();
    ~HeldFluidSynthErrors();
    HeldFluidSynthErrors(const HeldFluidSynthErrors&) = delete;
    HeldFluidSynthErrors& operator=(const HeldFluidSynthErrors&) = delete;

    void print() const;

private:
    std::vector<std::string> errors_;
};

} // namespace platform
