// Unpacks a packed MIDI 1.0 short message (status in the lowest byte, then the
// two data bytes) into the parts a synthesizer acts on.
#pragma once

#include <cstdint>

namespace platform {

struct MidiShortMessage {
    int kind;    // the status byte's high half: 0x80 Note Off ... 0xE0 pitch bend
    int channel; // 0..15
    int data1;
    int data2;
};

inline constexpr int NoteOffKind = 0x80;
inline constexpr int NoteOnKind = 0x90;
inline constexpr int KeyPressureKind = 0xA0;
inline constexpr int ControlChangeKind = 0xB0;
inline constexpr int ProgramChangeKind = 0xC0;
inline constexpr int ChannelPressureKind = 0xD0;
inline constexpr int PitchBendKind = 0xE0;

constexpr MidiShortMessage unpackShortMessage(std::uint32_t message) {
    return {static_cast<int>(message & 0xF0), static_cast<int>(message & 0x0F),
            static_cast<int>((message >> 8) & 0x7F), static_cast<int>((message >> 16) & 0x7F)};
}

// The 14-bit pitch bend value of a pitch bend message (8192 = centre).
constexpr int pitchBendValue(const MidiShortMessage& m) {
    return m.data1 | (m.data2 << 7);
}

} // namespace platform
