// The MIDI outputs of this machine, in the order midiOutOpen numbers them: the
// embedded synthesizer first (so MIDI_MAPPER opens it), then the sequencer's ports.
#include "platform/midiout/AlsaSequencerDevice.h"
#include "platform/midiout/EmbeddedSynthesizer.h"
#include "platform/midiout/MidiOut.h"

#include <future>

namespace platform {

MidiDeviceList systemMidiDevices() {
    MidiDeviceList devices;
    if (EmbeddedSynthesizer::installed()) {
        devices.push_back(std::make_unique<EmbeddedSynthesizer>());
    }
    for (auto& device : alsaSequencerDevices()) {
        devices.push_back(std::move(device));
    }
    return devices;
}

void findSystemMidiDevicesInBackground() {
    auto found = std::make_shared<std::future<MidiDeviceList>>(
        std::async(std::launch::async, systemMidiDevices));
    // The list found in the background serves once; should the list be taken
    // afresh later, it is taken at that moment.
    setMidiDeviceProvider([found] { return found->valid() ? found->get() : systemMidiDevices(); });
}

} // namespace platform
