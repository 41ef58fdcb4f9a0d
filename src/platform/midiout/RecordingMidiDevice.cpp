/*
 * Appends each message to a recording shared with its creator, so the entries outlive the device.
 * Opening merely reports the configured outcome, and messages are recorded whether or not it
 * succeeded.
 */
#include "platform/midiout/RecordingMidiDevice.h"

#include "platform/Clock.h"

namespace platform {

RecordingMidiDevice::RecordingMidiDevice(std::shared_ptr<MidiRecording> recording, bool openFails,
                                         double sendAheadMs)
    : recording_(std::move(recording)), openFails_(openFails), sendAheadMs_(sendAheadMs) {}

QString RecordingMidiDevice::name() const {
    return QStringLiteral("Enregistreur");
}

bool RecordingMidiDevice::open() {
    return !openFails_;
}

void RecordingMidiDevice::send(std::uint32_t message) {
    // The clock is read once, so that arrival time and stamp are exactly equal.
    const double now = clock().monotonicMilliseconds();
    recording_->push_back({message, now, now});
}

void RecordingMidiDevice::sendAt(std::uint32_t message, double stampMs) {
    recording_->push_back({message, clock().monotonicMilliseconds(), stampMs});
}

void RecordingMidiDevice::close() {}

} // namespace platform
