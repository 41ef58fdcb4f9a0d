// Where the embedded synthesizer places messages in what it writes to an
// audio output, through a fake output that plays in real time with the buffer
// and opening delay a test chooses: notes sent ahead of their stamps start at
// once and keep their places whatever the buffer granted, a slow open neither
// holds up the sender nor moves the notes, notes sent late keep their lengths,
// and a playing after the output was closed in a silence keeps the same
// placement.
#include "SoundAnalysis.h"
#include "platform/Clock.h"
#include "platform/synth/FluidSynthDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::AudioOutput;
using platform::FluidSynthDevice;

constexpr double FramesPerMs = FluidSynthDevice::SampleRate / 1000.0;

// What the fake outputs of one device heard: one left channel per opening.
struct Heard {
    std::mutex mutex;
    std::vector<std::vector<float>> playings;
    int closed = 0;
};

// Plays in real time from its first write: a write waits while the output
// would hold more than its buffer. The first unheardFrames frames written are
// lost, as a sound server that mixes a new stream into what it already passed
// on loses them.
class RealTimeOutput final : public AudioOutput {
public:
    RealTimeOutput(Heard& heard, int bufferFrames, int unheardFrames)
        : heard_(heard), bufferFrames_(bufferFrames), unheardFrames_(unheardFrames) {
        const std::lock_guard lock(heard_.mutex);
        heard_.playings.emplace_back();
    }
    ~RealTimeOutput() override {
        const std::lock_guard lock(heard_.mutex);
        ++heard_.closed;
    }
    int bufferFrames() const override { return bufferFrames_; }
    int unheardStartFrames() const override { return unheardFrames_; }
    bool write(const std::int16_t* frames, int count) override {
        const auto now = std::chrono::steady_clock::now();
        if (written_ == 0) {
            start_ = now;
        }
        const double played =
            std::chrono::duration<double, std::milli>(now - start_).count() * FramesPerMs;
        const double excess = double(written_ + count - bufferFrames_) - played;
        if (excess > 0) {
            std::this_thread::sleep_for(
                std::chrono::duration<double, std::milli>(excess / FramesPerMs));
        }
        const std::lock_guard lock(heard_.mutex);
        for (int i = std::max(0, int(unheardFrames_ - written_)); i < count; ++i) {
            heard_.playings.back().push_back(float(frames[2 * i]) / 32767.0f);
        }
        written_ += count;
        return true;
    }

private:
    Heard& heard_;
    const int bufferFrames_;
    const int unheardFrames_;
    std::int64_t written_ = 0;
    std::chrono::steady_clock::time_point start_;
};

platform::AudioOutputList fakeOutput(Heard& heard, int bufferFrames, int openMs,
                                     int unheardFrames = 0) {
    return {
        {"fake",
         [&heard, bufferFrames, openMs, unheardFrames](int, int) -> std::unique_ptr<AudioOutput> {
             std::this_thread::sleep_for(std::chrono::milliseconds(openMs));
             return std::make_unique<RealTimeOutput>(heard, bufferFrames, unheardFrames);
         }}};
}

std::uint32_t noteOn(int note) {
    return 0x90u | std::uint32_t(note) << 8 | 95u << 16;
}
std::uint32_t noteOff(int note) {
    return 0x80u | std::uint32_t(note) << 8;
}

std::size_t firstSoundingFrame(const std::vector<float>& sound) {
    for (std::size_t i = 0; i < sound.size(); ++i) {
        if (std::abs(sound[i]) > 1e-4f) {
            return i;
        }
    }
    return sound.size();
}

// The MIDI note of a steady stretch.
int pitchOf(const std::vector<float>& sound, std::size_t from, std::size_t length) {
    const double hz = pitchHz(sound, from, length, FluidSynthDevice::SampleRate);
    return hz > 0 ? int(std::lround(69 + 12 * std::log2(hz / 440.0))) : 0;
}

// Plays two notes, the second `gapMs` after the first, as the program does:
// each message stamped on the notes' timeline and sent the device's ahead
// before its stamp, the first when it is stamped. Returns the second's stamp
// from the first's.
double playTwoNotes(FluidSynthDevice& device, int first, int second, int gapMs) {
    platform::Clock& clock = platform::clock();
    const double ahead = device.sendAheadMilliseconds();
    const auto sendAhead = [&](std::uint32_t message, double stamp) {
        const double wait = stamp - ahead - clock.monotonicMilliseconds();
        if (wait > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
        }
        device.sendAt(message, stamp);
    };
    const double start = clock.monotonicMilliseconds();
    device.sendAt(noteOn(first), start);
    // Sending never waits for the output, however slow it is to open.
    EXPECT_LT(clock.monotonicMilliseconds() - start, 20.0);
    sendAhead(noteOff(first), start + gapMs);
    sendAhead(noteOn(second), start + gapMs);
    sendAhead(noteOff(second), start + gapMs + 200);
    return gapMs;
}

// The same sent as each stamp comes, none ahead; returns the second's stamp
// from the first's (bounded by the clock around the first's send).
double playTwoNotesAtTheirStamps(FluidSynthDevice& device, int first, int second, int gapMs) {
    platform::Clock& clock = platform::clock();
    const double before = clock.monotonicMilliseconds();
    device.send(noteOn(first));
    const double sent = clock.monotonicMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    const double secondStamp = clock.monotonicMilliseconds();
    device.send(noteOff(first));
    device.send(noteOn(second));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    device.send(noteOff(second));
    return secondStamp - (before + sent) / 2;
}

// Around the frame where the second note is placed: before it the first
// note's pitch, after it the second's.
void expectSecondNoteAt(const std::vector<float>& sound, double frame) {
    const auto second = static_cast<std::size_t>(frame);
    const auto window = static_cast<std::size_t>(60 * FramesPerMs);
    const auto margin = static_cast<std::size_t>(10 * FramesPerMs);
    ASSERT_GT(sound.size(), second + margin + 2 * window);
    EXPECT_EQ(pitchOf(sound, second - margin - window, window), 60);
    EXPECT_EQ(pitchOf(sound, second + margin, window), 67);
}

// Notes start on a block boundary near their place, within two blocks (the
// first sounding frame of a voice may come a block before the boundary).
constexpr double OnsetTolerance = 2 * FluidSynthDevice::BlockFrames;

// The first note starts one lead into the playing, to the block; the second
// is at its place from its stamp.
void expectPlacement(const std::vector<float>& sound, std::int64_t lead, double secondMs) {
    const auto onset = static_cast<std::int64_t>(firstSoundingFrame(sound));
    EXPECT_NEAR(double(onset), double(lead), OnsetTolerance);
    expectSecondNoteAt(sound, double(lead) + secondMs * FramesPerMs);
}

TEST(FluidSynthOutput, NotesSentAheadStartAtOnceAndKeepTheirPlacesWhateverTheBuffer) {
    struct Case {
        int bufferFrames;
        int openMs;
        int unheardFrames;
    };
    // 10 ms, the 100 ms asked for and 500 ms of buffer; an output that takes
    // 250 ms to open; one that loses its first 25 ms (a server's sink latency).
    for (const Case c : {Case{441, 0, 0}, Case{FluidSynthDevice::OutputBufferFrames, 0, 0},
                         Case{22050, 0, 0}, Case{4410, 250, 0}, Case{4410, 0, 1103}}) {
        SCOPED_TRACE("buffer " + std::to_string(c.bufferFrames) + " frames, open " +
                     std::to_string(c.openMs) + " ms, " + std::to_string(c.unheardFrames) +
                     " frames unheard");
        Heard heard;
        FluidSynthDevice device(FluidSynthDevice::defaultSoundfont(),
                                fakeOutput(heard, c.bufferFrames, c.openMs, c.unheardFrames));
        ASSERT_TRUE(device.open());
        ASSERT_TRUE(device.waitUntilLoaded());
        const double secondMs = playTwoNotes(device, 60, 67, 300);
        device.waitUntilIdle();
        // Up to the buffer asked for, the first note starts after the
        // start's silence and what the output loses; a larger buffer granted
        // delays the notes by its excess.
        if (c.bufferFrames <= FluidSynthDevice::OutputBufferFrames) {
            EXPECT_NEAR(double(device.leadFrames()),
                        c.unheardFrames + FluidSynthDevice::StartSilenceMilliseconds * FramesPerMs,
                        1.0);
        } else {
            EXPECT_GE(device.leadFrames(), c.bufferFrames - FluidSynthDevice::OutputBufferFrames);
        }
        const std::lock_guard lock(heard.mutex);
        ASSERT_EQ(heard.playings.size(), 1u);
        EXPECT_EQ(heard.closed, 1);
        // What is heard starts after the lost frames: the first note's attack
        // is heard whole, after silence.
        expectPlacement(heard.playings[0], device.leadFrames() - c.unheardFrames, secondMs);
    }
}

// Notes sent as their stamps come are late for places one block in: the
// second starts when it comes, and the lead grows by its lateness, so that
// it is not cut short and what follows keeps its distance from it.
TEST(FluidSynthOutput, NotesSentAtTheirStampsStartWhenTheyComeAndTheLeadFollows) {
    Heard heard;
    FluidSynthDevice device(FluidSynthDevice::defaultSoundfont(), fakeOutput(heard, 4410, 0));
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.waitUntilLoaded());
    const double secondMs = playTwoNotesAtTheirStamps(device, 60, 67, 300);
    device.waitUntilIdle();
    // Rendering was at least the output's buffer ahead of the clock when
    // the second note came.
    EXPECT_GE(device.leadFrames(), 4410);
    const std::lock_guard lock(heard.mutex);
    ASSERT_EQ(heard.playings.size(), 1u);
    const auto onset = static_cast<std::int64_t>(firstSoundingFrame(heard.playings[0]));
    EXPECT_LE(double(onset),
              FluidSynthDevice::StartSilenceMilliseconds * FramesPerMs + OnsetTolerance);
    expectSecondNoteAt(heard.playings[0], double(device.leadFrames()) + secondMs * FramesPerMs);
}

TEST(FluidSynthOutput, APlayingAfterTheIdleCloseIsPlacedAsTheFirst) {
    Heard heard;
    FluidSynthDevice device(FluidSynthDevice::defaultSoundfont(), fakeOutput(heard, 4410, 0));
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.waitUntilLoaded());
    std::vector<double> seconds;
    for (int playing = 0; playing < 2; ++playing) {
        seconds.push_back(playTwoNotes(device, 60, 67, 250));
        device.waitUntilIdle();
        EXPECT_FALSE(device.rendering());
    }
    const std::lock_guard lock(heard.mutex);
    ASSERT_EQ(heard.playings.size(), 2u);
    EXPECT_EQ(heard.closed, 2);
    for (std::size_t playing = 0; playing < 2; ++playing) {
        SCOPED_TRACE("playing " + std::to_string(playing + 1));
        expectPlacement(heard.playings[playing], device.leadFrames(), seconds[playing]);
    }
}

// The MIDI output silences the sixteen channels when it opens and closes:
// while nothing sounds, that opens no audio output, which would otherwise be
// kept for its idle time and hold up the program's exit.
TEST(FluidSynthOutput, MessagesThatStartNoNoteOpenNoOutputWhileNothingSounds) {
    Heard heard;
    FluidSynthDevice device(FluidSynthDevice::defaultSoundfont(), fakeOutput(heard, 4410, 0));
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.waitUntilLoaded());
    const auto silenceChannels = [&device] {
        for (std::uint32_t channel = 0; channel < 16; ++channel) {
            device.send(0xB0u | channel | 123u << 8); // All Notes Off
            device.send(0xB0u | channel | 121u << 8); // Reset All Controllers
        }
        device.send(noteOn(64) & ~(0x7Fu << 16)); // a Note On of velocity 0 ends a note
        device.waitUntilIdle();
    };
    silenceChannels();
    {
        const std::lock_guard lock(heard.mutex);
        EXPECT_EQ(heard.playings.size(), 0u);
    }
    // A note then plays as usual, placed one lead into its playing.
    const double secondMs = playTwoNotes(device, 60, 67, 250);
    device.waitUntilIdle();
    silenceChannels();
    const std::lock_guard lock(heard.mutex);
    ASSERT_EQ(heard.playings.size(), 1u);
    expectPlacement(heard.playings[0], device.leadFrames(), secondMs);
}

TEST(FluidSynthOutput, WithNoOutputTheDeviceStaysOpenAndSilent) {
    FluidSynthDevice device(FluidSynthDevice::defaultSoundfont(),
                            platform::AudioOutputList{
                                {"none", [](int, int) { return std::unique_ptr<AudioOutput>(); }}});
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.waitUntilLoaded());
    testing::internal::CaptureStderr();
    device.send(noteOn(60));
    device.waitUntilIdle();
    device.send(noteOn(62));
    device.waitUntilIdle();
    const std::string said = testing::internal::GetCapturedStderr();
    // Said once, naming what was tried.
    EXPECT_NE(said.find("none"), std::string::npos) << said;
    EXPECT_EQ(said.find("none"), said.rfind("none")) << said;
    device.close();
}

} // namespace
