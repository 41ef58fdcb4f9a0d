/*
 * Turns calls on numeric handles into calls on device objects. The device list is made on first
 * need, from the installed provider or else the system, and kept until the provider is replaced.
 * Beside it runs a list of flags of the same length that tells which devices are open, and
 * messages pass just for those.
 */
#include "platform/midiout/MidiOut.h"

#include <optional>

namespace platform {
namespace {

MidiDeviceProvider provider;
std::optional<MidiDeviceList> devices;
// Handles are the device's index plus one; zero is never a valid handle.
std::vector<bool> opened;

MidiDeviceList& deviceList() {
    if (!devices) {
        devices = provider ? provider() : systemMidiDevices();
        opened.assign(devices->size(), false);
    }
    return *devices;
}

// Fetching the list first also sizes the flags that are read next. Zero is ruled out before one is
// subtracted: handle 1 means index 0, and with two devices handle 3 is refused.
MidiOutputDevice* openedDevice(HMIDIOUT handle) {
    const MidiDeviceList& list = deviceList();
    if (handle == 0 || handle > list.size() || !opened[handle - 1]) {
        return nullptr;
    }
    return list[handle - 1].get();
}

} // namespace

// Open devices are closed before the list that owns them is dropped. Handles given out earlier
// must not be used afterwards, as the same number may come to mean another device.
void setMidiDeviceProvider(MidiDeviceProvider replacement) {
    if (devices) {
        for (std::size_t i = 0; i < devices->size(); ++i) {
            if (opened[i]) {
                (*devices)[i]->close();
            }
        }
    }
    provider = std::move(replacement);
    devices.reset();
    opened.clear();
}

unsigned midiOutGetNumDevs() {
    return static_cast<unsigned>(deviceList().size());
}

MMRESULT midiOutOpen(HMIDIOUT* handle, std::uint32_t deviceId, std::uintptr_t /*callback*/,
                     std::uintptr_t /*instance*/, std::uint32_t /*flags*/) {
    MidiDeviceList& list = deviceList();
    const std::size_t index = deviceId == MIDI_MAPPER ? 0 : deviceId;
    if (index >= list.size()) {
        return MMSYSERR_BADDEVICEID;
    }
    // A device that fails to open leaves its flag and the caller's handle unchanged.
    if (!list[index]->open()) {
        return MMSYSERR_ERROR;
    }
    opened[index] = true;
    *handle = static_cast<HMIDIOUT>(index + 1);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, std::uint32_t message) {
    MidiOutputDevice* device = openedDevice(handle);
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    device->send(message);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsgAt(HMIDIOUT handle, std::uint32_t message, double stampMs) {
    MidiOutputDevice* device = openedDevice(handle);
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    device->sendAt(message, stampMs);
    return MMSYSERR_NOERROR;
}

double midiOutSendAhead(HMIDIOUT handle) {
    const MidiOutputDevice* device = openedDevice(handle);
    return device != nullptr ? device->sendAheadMilliseconds() : 0.0;
}

MMRESULT midiOutClose(HMIDIOUT handle) {
    MidiOutputDevice* device = openedDevice(handle);
    if (device == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    device->close();
    // A device has one flag however often it was opened, so a single close makes its handle
    // invalid.
    opened[handle - 1] = false;
    return MMSYSERR_NOERROR;
}

} // namespace platform
