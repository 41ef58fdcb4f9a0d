// ALSA's default playback device, for machines without a sound server: one
// PCM with an explicit buffer in several periods.
#pragma once

#include "platform/audio/AudioOutput.h"

#include <alsa/asoundlib.h>

namespace platform {

class AlsaPcmOutput final : public AudioOutput {
public:
    // nullptr when the device cannot be opened at this rate in 16-bit stereo.
    static std::unique_ptr<AudioOutput> open(int sampleRate, int bufferFrames);
    ~AlsaPcmOutput() override;
    AlsaPcmOutput(const AlsaPcmOutput&) = delete;
    AlsaPcmOutput& operator=(const AlsaPcmOutput&) = delete;

    int bufferFrames() const override { return bufferFrames_; }
    bool write(const std::int16_t* frames, int count) override;

private:
    AlsaPcmOutput() = default;
    bool configure(int sampleRate, int bufferFrames);

    snd_pcm_t* pcm_ = nullptr;
    int bufferFrames_ = 0;
};

} // namespace platform
