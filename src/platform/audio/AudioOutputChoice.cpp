/*
 * Tries the listed outputs in order and returns the first that opens. Every call starts again from
 * the head of the list, so an output that failed earlier gets another chance.
 */
#include "platform/audio/AudioOutputChoice.h"

#include <cstdio>
#include <string>

namespace platform {

std::unique_ptr<AudioOutput> AudioOutputChoice::open(int sampleRate, int bufferFrames) {
    for (const NamedAudioOutput& candidate : outputs_) {
        if (std::unique_ptr<AudioOutput> output = candidate.open(sampleRate, bufferFrames)) {
            return output;
        }
    }
    // The flag is never cleared, so later failures stay quiet even after a success in between.
    if (!silenceReported_) {
        silenceReported_ = true;
        std::string tried;
        for (const NamedAudioOutput& candidate : outputs_) {
            tried += (tried.empty() ? "" : ", ") + std::string(candidate.name);
        }
        std::fprintf(stderr,
                     "gammes : aucune sortie audio n'a pu être ouverte (essayé : %s) ; le "
                     "programme continue sans le son.\n",
                     tried.c_str());
    }
    return nullptr;
}

} // namespace platform
