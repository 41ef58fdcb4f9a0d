// Picks the audio output to play through: the first of a list that opens.
#pragma once

#include "platform/audio/AudioOutput.h"

namespace platform {

class AudioOutputChoice {
public:
    explicit AudioOutputChoice(AudioOutputList outputs) : outputs_(std::move(outputs)) {}

    // The first output of the list that opens with that rate and buffer;
    // nullptr when none does, which is said once on stderr (the program goes
    // on without sound, its timing kept).
    std::unique_ptr<AudioOutput> open(int sampleRate, int bufferFrames);

private:
    const AudioOutputList outputs_;
    bool silenceReported_ = false;
};

} // namespace platform
