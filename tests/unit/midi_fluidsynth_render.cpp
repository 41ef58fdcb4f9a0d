// The embedded synthesizer heard offline: the real soundfont and synthesizer,
// rendered into a buffer instead of a sound server, so that a broken soundfont,
// synthesizer setup or event timing fails here rather than for a learner.
#include "SoundAnalysis.h"
#include "TestEnvironment.h"
#include "midi/Umidi.h"
#include "platform/synth/FluidSynthDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::FluidSynthDevice;

constexpr double FramesPerMs = FluidSynthDevice::SampleRate / 1000.0;
// Frames between a message's send time and its place in the sound.
const auto LatencyFrames =
    static_cast<std::size_t>(FluidSynthDevice::LatencyMilliseconds * FramesPerMs);

// The left channel of the device's next milliseconds of sound.
std::vector<float> renderMs(FluidSynthDevice& device, double ms) {
    std::vector<float> left(static_cast<std::size_t>(ms * FramesPerMs));
    std::vector<float> right(left.size());
    for (std::size_t done = 0; done < left.size(); done += FluidSynthDevice::PeriodFrames) {
        const auto frames =
            std::min<std::size_t>(FluidSynthDevice::PeriodFrames, left.size() - done);
        device.render(left.data() + done, right.data() + done, static_cast<int>(frames));
    }
    return left;
}

std::size_t frameAt(double ms) {
    return LatencyFrames + static_cast<std::size_t>(ms * FramesPerMs);
}

double rms(const std::vector<float>& sound, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        sum += double(sound[i]) * sound[i];
    }
    return std::sqrt(sum / double(to - from));
}

std::size_t firstSoundingFrame(const std::vector<float>& sound) {
    for (std::size_t i = 0; i < sound.size(); ++i) {
        if (std::abs(sound[i]) > 1e-5f) {
            return i;
        }
    }
    return sound.size();
}

double pitchHz(const std::vector<float>& sound, std::size_t from, std::size_t length) {
    return ::pitchHz(sound, from, length, FluidSynthDevice::SampleRate);
}

double noteHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

class FluidSynthRendering : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string soundfont = FluidSynthDevice::defaultSoundfont();
        ASSERT_FALSE(soundfont.empty());
        platform::setMidiDeviceProvider([this, soundfont] {
            platform::MidiDeviceList devices;
            auto synth = std::make_unique<FluidSynthDevice>(
                soundfont, FluidSynthDevice::Output::PulledByCaller);
            device = synth.get();
            devices.push_back(std::move(synth));
            return devices;
        });
        Umidi::initialization();
        ASSERT_EQ(Midi->OpenResult, 0);
        ASSERT_TRUE(device->waitUntilLoaded()) << "the soundfont " << soundfont << " did not load";
    }
    void TearDown() override { Umidi::finalization(); }

    TestEnvironment environment;
    FluidSynthDevice* device = nullptr;
};

TEST_F(FluidSynthRendering, EachNoteSoundsInItsWindowAtItsPitchThenDiesAway) {
    const std::vector<int> notes{60, 69, 64};
    constexpr int Length = 300;
    Midi->PlayNoteString(QStringLiteral("606964"), Length);
    const std::vector<float> sound =
        renderMs(*device, FluidSynthDevice::LatencyMilliseconds + 3 * Length + 3000);

    // Nothing before the first note, which starts where it was sent, to the block.
    const std::size_t onset = firstSoundingFrame(sound);
    EXPECT_GE(onset + FluidSynthDevice::BlockFrames, frameAt(0));
    EXPECT_LE(onset, frameAt(0) + FluidSynthDevice::BlockFrames);

    double loudest = 0;
    for (std::size_t k = 0; k < notes.size(); ++k) {
        SCOPED_TRACE("note " + std::to_string(notes[k]));
        const double on = double(k) * Length;
        const double level = rms(sound, frameAt(on + 5), frameAt(on + Length - 5));
        EXPECT_GT(level, 1e-3);
        loudest = std::max(loudest, level);
        const double hz =
            pitchHz(sound, frameAt(on + 100), static_cast<std::size_t>(100 * FramesPerMs));
        // Within a quarter of a semitone: a wrong note or sample rate is off by far more.
        EXPECT_NEAR(hz, noteHz(notes[k]), noteHz(notes[k]) * 0.015);
    }
    // Two and a half seconds after the last Note Off, the sound has died away.
    const double end = 3 * Length;
    EXPECT_LT(rms(sound, frameAt(end + 2500), frameAt(end + 2900)), loudest * 1e-3);
}

TEST_F(FluidSynthRendering, AfterASilenceRenderingStopsAndTheNextNoteIsStillOnTime) {
    Midi->PlayNote(67, 100);
    renderMs(*device, 100 + 3000);
    device->waitUntilIdle();
    EXPECT_FALSE(device->rendering());

    environment.clock.advance(5000);
    Midi->PlayNote(69, 200);
    EXPECT_TRUE(device->rendering());
    const std::vector<float> sound =
        renderMs(*device, FluidSynthDevice::LatencyMilliseconds + 200 + 500);
    const std::size_t onset = firstSoundingFrame(sound);
    EXPECT_GE(onset + FluidSynthDevice::BlockFrames, frameAt(0));
    EXPECT_LE(onset, frameAt(0) + FluidSynthDevice::BlockFrames);
    EXPECT_NEAR(pitchHz(sound, frameAt(50), static_cast<std::size_t>(100 * FramesPerMs)), 440.0,
                4.4);
}

} // namespace
