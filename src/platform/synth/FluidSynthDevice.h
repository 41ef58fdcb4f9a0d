// The embedded FluidSynth synthesizer as a MIDI output: the queue of stamped
// messages, the thread that renders them, the lead and the pacing, and the
// output closed after a silence (the FluidSynth calls are FluidSynthEngine's).
// Each message is placed in the sound one lead after its stamp, to the
// 64-frame block. Rendering runs ahead of the clock by the audio output's
// buffer; a sender that sends each message SendAheadMilliseconds before its
// stamp (the program's notes come so) gets a lead of StartSilenceMilliseconds,
// so that the first note of a new sound starts almost at once, and the lead
// grows by what the output's buffer exceeds the one asked for: no message
// comes too late for its place. A note sent later than that starts with the
// next block rendered, and the rest of the playing follows it. The
// synthesizer is created, its soundfont loaded and the output opened on the
// device's own thread.
#pragma once

#include "platform/Clock.h"
#include "platform/audio/AudioOutputChoice.h"
#include "platform/midiout/MidiOut.h"
#include "platform/synth/FluidSynthEngine.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class FluidSynthDevice final : public MidiOutputDevice {
public:
    // Where the rendered sound goes: an audio output of this machine, or to
    // whoever calls render() (a test or a measurement that listens offline).
    enum class Output { SoundServer, PulledByCaller };

    static constexpr int SampleRate = FluidSynthEngine::SampleRate;
    // Frames the synthesizer renders between two looks at its queued messages.
    static constexpr int BlockFrames = 64;
    // Frames rendered and written to the audio output at once (11.6 ms).
    static constexpr int PeriodFrames = 8 * BlockFrames;
    // The buffer asked of the audio output: 100 ms in several periods, which
    // a busy machine does not drain, and short enough for a quick answer to
    // a click. The output may grant another size; the lead follows it.
    static constexpr int OutputBufferFrames = SampleRate / 10;
    // How late a message may come after SendAheadMilliseconds before its
    // stamp and still keep its place: a sender held up between stamping and
    // queueing it, or one whose sleeps return late on a busy machine (tens
    // of milliseconds). It only makes messages come earlier, so it is ample.
    static constexpr double SendMarginMilliseconds = 100.0;
    // The silence a new output starts with before its first note, beyond
    // the frames the output says may never be heard at its start: a few
    // blocks, so that where a new stream is taken up a little further into
    // it than said, silence is lost rather than the note's attack. Every
    // millisecond of it is one more between a click and its sound.
    static constexpr double StartSilenceMilliseconds = 5.0;
    // How long before its stamp a message should be sent: rendering's lead
    // on the clock with the buffer asked for, and the margin, less the start's
    // silence (the lead that remains).
    static constexpr double SendAheadMilliseconds =
        (OutputBufferFrames + PeriodFrames) * 1000.0 / SampleRate + SendMarginMilliseconds -
        StartSilenceMilliseconds;
    // Rendered by the caller: from a message's stamp to its place in the sound.
    static constexpr double LatencyMilliseconds = 10.0;
    // Silence after which the output is closed until the next message.
    static constexpr double IdleMilliseconds = 250.0;
    // At most this long, closing lets what was sent play out (the last note
    // and its release) rather than cutting it off with a click.
    static constexpr int CloseDrainMilliseconds = 700;

    // The General MIDI soundfont FluidSynth is set to load by default.
    static std::string defaultSoundfont() { return FluidSynthEngine::defaultSoundfont(); }

    // Messages are stamped, and rendering paced, by the given clock: the one
    // the senders stamp with.
    explicit FluidSynthDevice(std::string soundfontPath, Output output = Output::SoundServer,
                              Clock& clock = platform::clock());
    // Plays through the given outputs, the first that opens.
    FluidSynthDevice(std::string soundfontPath, AudioOutputList outputs,
                     Clock& clock = platform::clock());
    ~FluidSynthDevice() override;
    FluidSynthDevice(const FluidSynthDevice&) = delete;
    FluidSynthDevice& operator=(const FluidSynthDevice&) = delete;

    QString name() const override;
    // Fails only when the soundfont cannot be read; the synthesizer and the
    // output are made ready off the caller's thread. When the soundfont turns
    // out not to be one, or no output opens, the device stays open and silent.
    bool open() override;
    // Stamps and queues the message; never waits for the synthesizer or the output.
    void send(std::uint32_t message) override;
    void sendAt(std::uint32_t message, double stampMs) override;
    // SendAheadMilliseconds when playing through an audio output; 0 when
    // rendered by the caller, who keeps no buffer.
    double sendAheadMilliseconds() const override;
    void close() override;

    // Renders the next frames into two channel buffers (Output::PulledByCaller).
    void render(float* left, float* right, int frames);
    // Waits for the soundfont load to end; true when it succeeded.
    bool waitUntilLoaded();
    // Whether messages are being played (false once a silence ended the playing).
    bool rendering();
    // Waits until the playing has ended after a silence.
    void waitUntilIdle();
    // The current or last playing's lead, from a message's stamp to its place, in frames.
    std::int64_t leadFrames() const { return leadFrames_; }

private:
    enum class Load { Pending, Done, Failed };

    bool createSynthesizer();
    void runPlayer();
    // Applies the queued messages that start no note while nothing sounds;
    // true when nothing is left to play.
    bool applyInaudibleMessages();
    void play(AudioOutput& output);
    bool startPlaying(std::int64_t lead, std::int64_t renderAhead);
    void endPlaying();
    bool renderPlaying(float* left, float* right, int frames, std::int64_t idleFrames);
    void applyDueMessages(std::int64_t before);

    const std::string soundfontPath_;
    const Output output_;
    AudioOutputChoice outputs_;
    Clock& clock_;
    // Made on the device's thread; then used only by the thread that renders.
    std::unique_ptr<FluidSynthEngine> engine_;
    std::thread thread_;

    // The playing: one rendering thread at a time touches these.
    double anchorMs_ = 0; // the stamp of the playing's first message
    std::atomic<std::int64_t> leadFrames_ = 0;
    std::int64_t renderAheadFrames_ = 0; // how far rendering may run ahead of the clock
    std::int64_t renderedFrames_ = 0;
    std::int64_t silentFrames_ = 0;

    // Guards what follows; everyone waits on changed_.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<StampedMessage> queue_;
    Load load_ = Load::Pending;
    bool playing_ = false;
    bool stopping_ = false;
};

} // namespace platform
