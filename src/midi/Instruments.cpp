#include "midi/Instruments.h"

#include <algorithm>
#include <array>

namespace midi {
namespace {

// Volumes from bench/sound_level's instrument rows: each centres the range
// of its level-1 questions' loudness (which differs from one register of the
// soundfont to another) on the goal, -16 LUFS, so that every question lies
// within 3 LU of it, as the piano's do. The channel volume scales the sound
// by 40 log10(volume / 100) dB. The steel-string guitar stands in for the
// nylon-string one (program 24): that one's questions spread over 6.9 LU,
// more than the goal's 6.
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
