// The MIDI outputs of this machine, in the order midiOutOpen numbers them.
#include "platform/MidiOut.h"

namespace platform {

MidiDeviceList systemMidiDevices() { return {}; }

} // namespace platform
