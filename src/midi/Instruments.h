// The instruments a learner may choose for the scales: General MIDI programs
// that sound well through the embedded synthesizer and the system soundfont,
// each with its French name and the channel volume that brings its scales to
// the piano's loudness.
#pragma once

#include <cstdint>
#include <span>

namespace midi {

struct Instrument {
    std::uint8_t program; // General MIDI program, 0-based (0 = acoustic grand piano)
    const char* name;     // as the learner sees it in the menu (UTF-8)
    // Channel volume (controller 7) sent with the program: each instrument's
    // samples are recorded at their own level, so this evens them out. The
    // piano keeps the General MIDI default, the volume every channel starts at.
    std::uint8_t volume;
};

inline constexpr std::uint8_t PianoProgram = 0;
inline constexpr std::uint8_t DefaultChannelVolume = 100;

// The choices, the piano first.
std::span<const Instrument> instruments();
// The instrument of that program, or nullptr when it is not one of the choices.
const Instrument* findInstrument(int program);

} // namespace midi
