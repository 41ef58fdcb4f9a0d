// The MIDI outputs of this machine, in the order midiOutOpen numbers them: the
// embedded synthesizer first (so MIDI_MAPPER opens it), then the sequencer's ports.
#include "platform/AlsaSequencerDevice.h"
#include "platform/FluidSynthDevice.h"
#include "platform/MidiOut.h"

#include <QFileInfo>

namespace platform {

MidiDeviceList systemMidiDevices() {
    MidiDeviceList devices;
    // The embedded synthesizer counts when a General MIDI soundfont is installed.
    const std::string soundfont = FluidSynthDevice::defaultSoundfont();
    if (!soundfont.empty() && QFileInfo::exists(QString::fromStdString(soundfont))) {
        devices.push_back(std::make_unique<FluidSynthDevice>(soundfont));
    }
    for (auto& device : alsaSequencerDevices()) {
        devices.push_back(std::move(device));
    }
    return devices;
}

} // namespace platform
