/*
 * Renders the program's notes to samples in memory and measures their loudness. The constructor
 * swaps in a virtual clock and a provider for one caller-pulled synthesizer before it initializes
 * the sound module. renderPlayed then pulls audio from that device period by period, and
 * measureLevel works on the resulting samples alone.
 */
#include "OfflineSound.h"

#include "midi/Umidi.h"
#include "platform/synth/FluidSynthDevice.h"

#include <algorithm>
#include <cmath>
#include <ebur128.h>
#include <memory>

using platform::FluidSynthDevice;

namespace {

// A bound on one rendering, far beyond the longest sound the program makes.
constexpr double LongestRenderingSeconds = 60;

} // namespace

OfflineSound::OfflineSound() {
    platform::setClock(&clock);
    platform::setMidiDeviceProvider([this] {
        platform::MidiDeviceList devices;
        auto synth = std::make_unique<FluidSynthDevice>(FluidSynthDevice::defaultSoundfont(),
                                                        FluidSynthDevice::Output::PulledByCaller);
        // Keeps a plain pointer before ownership moves into the list. It is for use only while the
        // sound module is open.
        device_ = synth.get();
        devices.push_back(std::move(synth));
        return devices;
    });
    Umidi::initialization();
    // The order matters: the device is asked to wait only if Midi opened and the provider ran.
    ready_ = Midi->OpenResult == 0 && device_ != nullptr && device_->waitUntilLoaded();
}

OfflineSound::~OfflineSound() {
    // The module closes first, while its clock and provider are still in place; the clock is a
    // member of this object and must not stay registered after it.
    Umidi::finalization();
    platform::setMidiDeviceProvider({});
    platform::setClock(nullptr);
}

// Call only when ready() is true, as device_ may be null otherwise.
std::vector<float> OfflineSound::renderPlayed() {
    std::vector<float> stereo;
    std::vector<float> left(FluidSynthDevice::PeriodFrames), right(left.size());
    // Counts samples, two to a frame: at 48000 Hz it would be 5,760,000. Whole periods are added,
    // so the result can pass it by less than one period.
    const auto longest =
        static_cast<std::size_t>(2 * LongestRenderingSeconds * FluidSynthDevice::SampleRate);
    // The device stops rendering by itself once its sound has died away.
    while (device_->rendering() && stereo.size() < longest) {
        device_->render(left.data(), right.data(), FluidSynthDevice::PeriodFrames);
        for (std::size_t i = 0; i < left.size(); ++i) {
            stereo.push_back(left[i]);
            stereo.push_back(right[i]);
        }
    }
    return stereo;
}

SoundLevel measureLevel(const std::vector<float>& stereo) {
    // ebur128_destroy takes the address of the pointer, hence the small deleter around it.
    const std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> meter(
        ebur128_init(2, FluidSynthDevice::SampleRate, EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK),
        [](ebur128_state* state) { ebur128_destroy(&state); });
    SoundLevel level{-HUGE_VAL, -HUGE_VAL};
    if (meter == nullptr ||
        ebur128_add_frames_float(meter.get(), stereo.data(), stereo.size() / 2) !=
            EBUR128_SUCCESS ||
        ebur128_loudness_global(meter.get(), &level.integratedLufs) != EBUR128_SUCCESS) {
        // NaN marks a failed measurement, distinct from silence, whose peak of 0 gives minus
        // infinity below.
        return {NAN, NAN};
    }
    double peak = 0;
    for (unsigned channel = 0; channel < 2; ++channel) {
        double channelPeak = 0;
        ebur128_sample_peak(meter.get(), channel, &channelPeak);
        peak = std::max(peak, channelPeak);
    }
    // Full scale is 0 dB; a peak of 0.5 gives about -6.02.
    level.samplePeakDbfs = 20 * std::log10(peak);
    return level;
}
