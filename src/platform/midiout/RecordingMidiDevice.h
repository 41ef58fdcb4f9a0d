// A MIDI output that plays nothing and keeps every message it is handed with
// the clock's time stamp, so that tests see exactly what a listener would hear.
#pragma once

#include "platform/midiout/MidiOut.h"

#include <memory>
#include <vector>

namespace platform {

struct RecordedMessage {
    std::uint32_t message;
    double milliseconds; // the clock's monotonic reading when it was sent
    double stampMs;      // where a device that places messages in time puts it
};

using MidiRecording = std::vector<RecordedMessage>;

class RecordingMidiDevice final : public MidiOutputDevice {
public:
    // Messages go into recording, which the test keeps; with openFails the
    // device exists but cannot be opened; sendAheadMs is how long before its
    // stamp it asks for a message, as a device that renders ahead would.
    explicit RecordingMidiDevice(std::shared_ptr<MidiRecording> recording, bool openFails = false,
                                 double sendAheadMs = 0);

    QString name() const override;
    bool open() override;
    void send(std::uint32_t message) override;
    void sendAt(std::uint32_t message, double stampMs) override;
    double sendAheadMilliseconds() const override { return sendAheadMs_; }
    void close() override;

private:
    std::shared_ptr<MidiRecording> recording_;
    bool openFails_;
    double sendAheadMs_;
};

} // namespace platform
