// A writable port of the ALSA sequencer (a hardware synthesizer or a software
// one the user runs) as a MIDI output: each message goes out at once.
#pragma once

#include "platform/midiout/MidiOut.h"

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
    snd_midi_event_t* encoder_ = nullptr;
    int sourcePort_ = -1;
};

// The sequencer event of a packed short message (status in the lowest byte),
// encoded by encoder; false for anything but a channel message (0x80..0xEF).
bool encodeShortMessage(snd_midi_event_t* encoder, std::uint32_t message, snd_seq_event_t* event);

// The sequencer's ports that take MIDI from other programs, "Midi Through"
// left out; none when the sequencer cannot be opened (no sound hardware).
MidiDeviceList alsaSequencerDevices();

} // namespace platform
