// The embedded FluidSynth synthesizer as a MIDI output. Every message is placed
// in the sound at the time it was sent plus one fixed latency, to the 64-frame
// block; the soundfont loads off the caller's thread, and rendering stops while
// the synthesizer is silent.
#pragma once

#include "platform/MidiOut.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fluidsynth/types.h>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class FluidSynthDevice final : public MidiOutputDevice {
public:
    // Where the rendered sound goes: the desktop's sound server, or to whoever
    // calls render() (a test that listens offline).
    enum class Output { SoundServer, PulledByCaller };

    static constexpr int SampleRate = 44100;
    // Frames the synthesizer renders between two looks at its queued messages.
    static constexpr int BlockFrames = 64;
    // Frames per write to the sound server, and the server's buffer: 50.8 ms,
    // enough never to run dry on a loaded two-core machine.
    static constexpr int PeriodFrames = 35 * BlockFrames;
    // From a message's send time to its place in the sound. The renderer runs
    // ahead of the loudspeaker by up to two periods; this stays beyond that.
    static constexpr double LatencyMilliseconds = 120.0;
    // Silence after which rendering stops until the next message.
    static constexpr double IdleMilliseconds = 250.0;
    // At most this long, closing lets what was sent play out (the last note
    // and its release) rather than cutting it off with a click.
    static constexpr int CloseDrainMilliseconds = 700;

    // The General MIDI soundfont FluidSynth is set to load by default (on
    // Debian, the one the installed GM soundfont package points at).
    static std::string defaultSoundfont();

    explicit FluidSynthDevice(std::string soundfontPath, Output output = Output::SoundServer);
    ~FluidSynthDevice() override;
    FluidSynthDevice(const FluidSynthDevice&) = delete;
    FluidSynthDevice& operator=(const FluidSynthDevice&) = delete;

    QString name() const override;
    // Fails when the soundfont cannot be read or no audio output opens. The
    // soundfont's content is only read afterwards, off this thread: a file that
    // turns out not to be a soundfont leaves the device open and silent.
    bool open() override;
    void send(std::uint32_t message) override;
    void close() override;

    // Renders the next frames into two channel buffers. Called by the audio
    // driver's thread, or by the caller with Output::PulledByCaller.
    void render(float* left, float* right, int frames);
    // Waits for the soundfont load to end; true when it succeeded.
    bool waitUntilLoaded();
    // Whether sound is being rendered (false once idle has stopped it).
    bool rendering();
    // Waits until rendering has stopped after a silence.
    void waitUntilIdle();

private:
    struct TimedMessage {
        std::uint32_t message;
        std::int64_t frame; // counted from the start of the current rendering
    };
    enum class Load { Pending, Done, Failed };

    bool startRendering();
    void stopRendering();
    void runWorker();
    void applyDueMessages(std::int64_t before);
    void apply(std::uint32_t message);
    void release();

    const std::string soundfontPath_;
    const Output output_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;

    // Guards the rendering's start and stop, with driver_, rendering_ and anchorMs_.
    std::mutex renderingMutex_;
    fluid_audio_driver_t* driver_ = nullptr;
    std::atomic<bool> rendering_ = false;
    double anchorMs_ = 0; // the clock's time of frame 0 of the current rendering
    // Frames rendered since the rendering started; only the rendering thread
    // touches it while rendering runs.
    std::int64_t renderedFrames_ = 0;
    std::int64_t silentFrames_ = 0;

    // Guards queue_, load_, idle_ and stopping_; the worker waits on changed_.
    std::mutex stateMutex_;
    std::condition_variable changed_;
    std::deque<TimedMessage> queue_;
    Load load_ = Load::Pending;
    bool idle_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace platform
