// The MIDI output service: counts the output devices, opens one (MIDI_MAPPER
// is the default device, the first of the list), hands it packed short
// messages and closes it. Behind it stand MidiOutputDevice objects: the
// system's devices, or those a test provides.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

using HMIDIOUT = std::uint32_t;
using MMRESULT = std::uint32_t;

inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_ERROR = 1;
inline constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
inline constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
inline constexpr std::uint32_t MIDI_MAPPER = 0xFFFFFFFFu;
inline constexpr std::uint32_t CALLBACK_NULL = 0;

// A packed short message and the clock's time it belongs to (see sendAt),
// as a device that places messages in time keeps it until it plays it.
struct StampedMessage {
    std::uint32_t message;
    double stampMs;
};

// One MIDI output: a synthesizer that plays the messages it is handed.
class MidiOutputDevice {
public:
    virtual ~MidiOutputDevice() = default;
    virtual QString name() const = 0;
    // Makes the device ready to play; false when it cannot be used.
    virtual bool open() = 0;
    // Plays one packed short message (status in the lowest byte) now.
    virtual void send(std::uint32_t message) = 0;
    // Plays it at the clock's time stampMs, a moment that has just come or is
    // about to: a device that places messages in time keeps the stamp's
    // place in the sound; the others play it now.
    virtual void sendAt(std::uint32_t message, double /*stampMs*/) { send(message); }
    // How long before its stamp a message should reach the device: one that
    // renders sound ahead of the clock starts a new sound at once yet keeps
    // every later message in its place, when each comes that early. Zero for
    // a device that plays messages as they come.
    virtual double sendAheadMilliseconds() const { return 0; }
    virtual void close() = 0;
};

using MidiDeviceList = std::vector<std::unique_ptr<MidiOutputDevice>>;
using MidiDeviceProvider = std::function<MidiDeviceList()>;

// The devices of this machine: the embedded synthesizer first, then the
// writable ports of the sequencer.
MidiDeviceList systemMidiDevices();
// Starts taking the system's devices on a thread of their own (the
// sequencer's ports take a few milliseconds to list); the next
// midiOutGetNumDevs or midiOutOpen waits for them. Installs a provider:
// call it before any other.
void findSystemMidiDevicesInBackground();
// Installs the source of devices (an empty provider restores the system's).
// The list is taken afresh on the next midiOutGetNumDevs or midiOutOpen.
void setMidiDeviceProvider(MidiDeviceProvider provider);

unsigned midiOutGetNumDevs();
MMRESULT midiOutOpen(HMIDIOUT* handle, std::uint32_t deviceId, std::uintptr_t callback,
                     std::uintptr_t instance, std::uint32_t flags);
MMRESULT midiOutShortMsg(HMIDIOUT handle, std::uint32_t message);
// midiOutShortMsg for a message stamped with the clock's time it belongs to.
MMRESULT midiOutShortMsgAt(HMIDIOUT handle, std::uint32_t message, double stampMs);
// How long before its stamp the open device wants a message (0 for an
// invalid handle).
double midiOutSendAhead(HMIDIOUT handle);
MMRESULT midiOutClose(HMIDIOUT handle);

} // namespace platform
