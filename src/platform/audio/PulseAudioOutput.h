// The sound server's output through the PulseAudio protocol (which PipeWire
// desktops also serve): one playback stream with an explicit buffer.
#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/audio/PulseAudioConnection.h"

namespace platform {

class PulseAudioOutput final : public AudioOutput {
public:
    // Opens outputs on one connection, made at the first opening and again
    // when the server has gone away: a new stream is only a request on it.
    // An opening gives nullptr when no server answers or the stream cannot
    // be created.
    static AudioOutputOpener opener();
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    int bufferFrames() const override { return bufferFrames_; }
    int unheardStartFrames() const override { return unheardFrames_; }
    bool write(const std::int16_t* frames, int count) override;

private:
    explicit PulseAudioOutput(std::shared_ptr<PulseAudioConnection> connection)
        : connection_(std::move(connection)), loop_(connection_->loop()) {}
    static std::unique_ptr<AudioOutput> openOn(std::shared_ptr<PulseAudioConnection> connection,
                                               int sampleRate, int bufferFrames);
    bool createStream(int sampleRate, int bufferFrames);
    bool learnBuffer(int sampleRate, int askedFrames);

    const std::shared_ptr<PulseAudioConnection> connection_;
    pa_threaded_mainloop* const loop_;
    pa_stream* stream_ = nullptr;
    int bufferFrames_ = 0;
    // The latency the server set the sink to for this stream, in frames.
    int sinkFrames_ = 0;
    // Frames of a new stream that may never be heard.
    int unheardFrames_ = 0;
    // Whether frames are written beyond what the server requests, up to the
    // buffer asked for, where it granted less.
    bool writesAhead_ = false;
    // Set by the server's loop once it has started playing the stream.
    bool started_ = false;
    // How long the server may take nothing before the stream counts as stalled.
    pa_usec_t stallUsec_ = 0;
};

} // namespace platform
