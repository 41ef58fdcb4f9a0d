// The audio outputs of this machine in the order they are tried: PipeWire
// and PulseAudio desktops through the sound server's protocol, then ALSA's
// default device for machines without a server.
#include "platform/audio/AlsaPcmOutput.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/PulseAudioOutput.h"

namespace platform {

AudioOutputList systemAudioOutputs() {
    return {{"serveur de son PulseAudio", PulseAudioOutput::opener()},
            {"périphérique ALSA par défaut", AlsaPcmOutput::open}};
}

} // namespace platform
