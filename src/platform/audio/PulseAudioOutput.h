// The sound server's output through the PulseAudio protocol (which PipeWire
// desktops also serve): one playback stream with an explicit buffer.
#pragma once

#include "platform/audio/AudioOutput.h"

#include <functional>
#include <optional>
#include <pulse/pulseaudio.h>

namespace platform {

class PulseAudioOutput final : public AudioOutput {
public:
    // nullptr when no server answers or the stream cannot be created.
    static std::unique_ptr<AudioOutput> open(int sampleRate, int bufferFrames);
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    int bufferFrames() const override { return bufferFrames_; }
    int unheardStartFrames() const override { return sinkFrames_; }
    bool write(const std::int16_t* frames, int count) override;

private:
    PulseAudioOutput() = default;
    bool connect(int sampleRate, int bufferFrames);
    bool createStream(int sampleRate, int bufferFrames);
    bool learnBuffer(int sampleRate);
    // Waits, with the loop locked, until outcome() gives true (done) or false
    // (failed). A server that has not answered within a few seconds counts
    // as failed, so that a stuck server holds neither the sound nor the exit.
    bool waitForAnswer(const std::function<std::optional<bool>()>& outcome);
    void waitAtMost(pa_usec_t usec);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    int bufferFrames_ = 0;
    // The latency the server set the sink to for this stream, in frames.
    int sinkFrames_ = 0;
    // How long the server may take nothing before the stream counts as stalled.
    pa_usec_t stallUsec_ = 0;
};

} // namespace platform
