// What the embedded synthesizer makes of the notes Midi plays, rendered offline
// and sample-exact through the device's own render path, and its level as
// libebur128 measures it (integrated loudness, sample peak).
#pragma once

#include "VirtualClock.h"

#include <vector>

namespace platform {
class FluidSynthDevice;
}

// Opens Midi on the real synthesizer and soundfont, pulled by the caller, with
// a virtual clock: what is played is queued at once, then rendered on demand.
class OfflineSound {
public:
    OfflineSound();
    ~OfflineSound();
    OfflineSound(const OfflineSound&) = delete;
    OfflineSound& operator=(const OfflineSound&) = delete;

    // Whether Midi opened and the soundfont loaded.
    bool ready() const { return ready_; }
    // Renders everything played since the last call until it has died away;
    // interleaved stereo at the device's sample rate.
    std::vector<float> renderPlayed();

    VirtualClock clock;

private:
    platform::FluidSynthDevice* device_ = nullptr;
    bool ready_ = false;
};

struct SoundLevel {
    double integratedLufs;
    double samplePeakDbfs;
};

// ITU-R BS.1770 integrated loudness and the sample peak of interleaved stereo.
SoundLevel measureLevel(const std::vector<float>& stereo);
