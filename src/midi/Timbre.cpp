// The scales' instrument: the program change (with its channel volume) that
// channel 1 gets before a scale, and the piano it gets back before a signal.
#include "midi/Umidi.h"

namespace {

constexpr std::uint8_t ProgramChangeStatus = 0xC0;
constexpr std::uint8_t ControlChangeStatus = 0xB0;
constexpr std::uint8_t ChannelVolumeController = 7;
constexpr std::uint8_t ScaleChannel = 1;
// Channels on which nothing is played: they hold the piano and the chosen
// instrument, so that the embedded synthesizer, which reads an instrument's
// samples from the soundfont only while some channel has it, keeps both in
// memory. Channel 1's program changes then take microseconds instead of the
// 15-150 ms of reading samples, which would hold up the rendering of the
// next note.
constexpr std::uint8_t PianoKeepingChannel = 15;
constexpr std::uint8_t ChoiceKeepingChannel = 16;

constexpr std::uint32_t programChange(std::uint8_t channel, std::uint8_t program) {
    return static_cast<std::uint32_t>(ProgramChangeStatus + channel - 1) |
           (static_cast<std::uint32_t>(program) << 8);
}

constexpr std::uint32_t channelVolume(std::uint8_t channel, std::uint8_t volume) {
    return static_cast<std::uint32_t>(ControlChangeStatus + channel - 1) |
           (static_cast<std::uint32_t>(ChannelVolumeController) << 8) |
           (static_cast<std::uint32_t>(volume) << 16);
}

} // namespace

void TMidi::SetInstrument(int program) {
    const midi::Instrument* instrument = midi::findInstrument(program);
    const std::uint8_t chosen = instrument != nullptr ? instrument->program : midi::PianoProgram;
    if (chosen == scaleProgram_) {
        return;
    }
    scaleProgram_ = chosen;
    // Sent now, at a quiet moment, rather than before the next scale: this
    // is when the synthesizer reads the new instrument's samples.
    if (!samplesKept_) {
        SendShortMessage(programChange(PianoKeepingChannel, midi::PianoProgram));
        samplesKept_ = true;
    }
    SendShortMessage(programChange(ChoiceKeepingChannel, chosen));
}

void TMidi::useProgram(std::uint8_t program) {
    if (program == channelProgram_) {
        return;
    }
    const midi::Instrument* instrument = midi::findInstrument(program);
    SendShortMessage(programChange(ScaleChannel, program));
    SendShortMessage(channelVolume(
        ScaleChannel, instrument != nullptr ? instrument->volume : midi::DefaultChannelVolume));
    channelProgram_ = program;
}
