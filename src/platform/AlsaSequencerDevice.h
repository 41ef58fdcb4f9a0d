// A writable port of the ALSA sequencer (a hardware synthesizer or a software
// one the user runs) as a MIDI output: each message goes out at once.
#pragma once

#include "platform/MidiOut.h"

#include <alsa/asoundlib.h>

namespace platform {

class AlsaSequencerDevice final : public MidiOutputDevice {
public:
    AlsaSequencerDevice(int client, int port, QString name);
    ~AlsaSequencerDevice() override;
    AlsaSequencerDevice(const AlsaSequencerDevice&) = delete;
    AlsaSequencerDevice& operator=(const AlsaSequencerDevice&) = delete;

    QString name() const override;
    bool open() override;
    void send(std::uint32_t message) override;
    void close() override;

private:
    const snd_seq_addr_t destination_;
    const QString name_;
    snd_seq_t* sequencer_ = nullptr;
    int sourcePort_ = -1;
};

// The sequencer's ports that take MIDI from other programs, "Midi Through"
// left out; none when the sequencer cannot be opened (no sound hardware).
MidiDeviceList alsaSequencerDevices();

} // namespace platform
