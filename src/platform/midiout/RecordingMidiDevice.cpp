#include "platform/midiout/RecordingMidiDevice.h"

#include "platform/Clock.h"

namespace platform {

RecordingMidiDevice::RecordingMidiDevice(std::shared_ptr<MidiRecording> recording, bool openFails)
    : recording_(std::move(recording)), openFails_(openFails) {}

QString RecordingMidiDevice::name() const {
    return QStringLiteral("Enregistreur");
}

bool RecordingMidiDevice::open() {
    return !openFails_;
}

void RecordingMidiDevice::send(std::uint32_t message) {
    recording_->push_back({message, clock().monotonicMilliseconds()});
}

void RecordingMidiDevice::close() {}

} // namespace platform
