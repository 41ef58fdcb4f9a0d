// An audio output that plays 16-bit stereo frames in the order they are
// written, through a buffer of known size, and the way to open the system's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // How many frames the output may hold between the last one written and
    // the one being heard: a writer is never further ahead of the loudspeaker.
    virtual int bufferFrames() const = 0;
    // How many frames at the start of a stream may never be heard: a sound
    // server mixes a new stream into what its sink has already rendered
    // ahead, and where that was already passed on (a null sink's monitor, a
    // recorder) the stream's first frames, up to the sink's latency at that
    // moment, are lost. A writer starts with at least that much silence.
    virtual int unheardStartFrames() const { return 0; }
    // Writes interleaved left/right frames, waiting while the buffer is full.
    // False when the output has failed and can play no more.
    virtual bool write(const std::int16_t* frames, int count) = 0;
};

// Opens an output for the given rate, asking for about that many frames of
// buffer; nullptr when it cannot be opened. Closing is destroying it.
using AudioOutputOpener =
    std::function<std::unique_ptr<AudioOutput>(int sampleRate, int bufferFrames)>;

// An output and its name in messages.
struct NamedAudioOutput {
    const char* name;
    AudioOutputOpener open;
};
using AudioOutputList = std::vector<NamedAudioOutput>;

// The outputs of this machine, in the order they are tried.
AudioOutputList systemAudioOutputs();

} // namespace platform
