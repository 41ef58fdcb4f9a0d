#include "platform/midiout/SynthesizerEntry.h"

#include "platform/synth/FluidSynthDevice.h"

#include <QFileInfo>

platform::MidiOutputDevice* createEmbeddedSynthesizer(platform::Clock* clock) {
    using platform::FluidSynthDevice;
    // The synthesizer counts as a device when a General MIDI soundfont is installed.
    const std::string soundfont = FluidSynthDevice::defaultSoundfont();
    if (soundfont.empty() || !QFileInfo::exists(QString::fromStdString(soundfont))) {
        return nullptr;
    }
    return new FluidSynthDevice(soundfont, FluidSynthDevice::Output::SoundServer, *clock);
}
