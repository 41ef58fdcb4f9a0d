#include "midi/Instruments.h"

#include <algorithm>
#include <array>

namespace midi {
namespace {

// Volumes from bench/sound_level's instrument rows: each brings the loudness
// of the level-1 questions (their range is the instrument's own, from one
// register to another) to the middle of the goal, -16 LUFS, as the piano's
// are, with every question within 3 LU of it where the instrument allows.
// The channel volume scales the sound by 40 log10(volume / 100) dB.
constexpr std::array<Instrument, 8> Choices{{
    {PianoProgram, "Piano", DefaultChannelVolume},
    {6, "Clavecin", 78},
    {16, "Orgue", 88},
    {25, "Guitare folk", 95},
    {48, "Cordes", 80},
    {73, "Flûte", 69},
    {71, "Clarinette", 58},
    {11, "Vibraphone", 112},
}};

} // namespace

std::span<const Instrument> instruments() {
    return Choices;
}

const Instrument* findInstrument(int program) {
    const auto found = std::find_if(Choices.begin(), Choices.end(), [program](const Instrument& i) {
        return i.program == program;
    });
    return found != Choices.end() ? &*found : nullptr;
}

} // namespace midi
