#include "midi/Umidi.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/MidiOut.h"

TMidi* Midi = nullptr;

namespace {

constexpr std::uint32_t packShortMessage(std::uint8_t status, std::uint8_t data1,
                                         std::uint8_t data2) {
    return status | (static_cast<std::uint32_t>(data1) << 8) |
           (static_cast<std::uint32_t>(data2) << 16);
}

constexpr std::uint8_t NoteOnChannel1 = 0x90;
constexpr std::uint8_t NoteOffChannel1 = 0x80;
constexpr std::uint8_t ControlChangeChannel1 = 0xB0;
constexpr std::uint8_t AllNotesOffController = 123;
constexpr std::uint8_t NoteVelocity = 95;
constexpr int ChannelCount = 16;

} // namespace

TMidi* TMidi::Create() {
    auto* midi = new TMidi;
    midi->OpenResult = midi->OpenDevice();
    return midi;
}

std::int32_t TMidi::OpenDevice() {
    if (platform::midiOutGetNumDevs() == 0) {
        platform::ShowMessage(QStringLiteral("Aucun instrument MIDI n'a été trouvé"));
        return -1;
    }
    const platform::MMRESULT result =
        platform::midiOutOpen(&Handle, platform::MIDI_MAPPER, 0, 0, platform::CALLBACK_NULL);
    for (int channel = 1; channel <= ChannelCount; ++channel) {
        AllNotesOff(static_cast<std::uint8_t>(channel));
    }
    return static_cast<std::int32_t>(result);
}

void TMidi::SendShortMessage(std::uint32_t message) {
    platform::midiOutShortMsg(Handle, message);
}

void TMidi::AllNotesOff(std::uint8_t channel) {
    SendShortMessage(packShortMessage(
        static_cast<std::uint8_t>(ControlChangeChannel1 + channel - 1), AllNotesOffController, 0));
}

void TMidi::PlayNote(std::uint8_t note, std::int32_t duration) {
    SendShortMessage(packShortMessage(NoteOnChannel1, note, NoteVelocity));
    platform::Sleep(duration);
    SendShortMessage(packShortMessage(NoteOffChannel1, note, 0));
}

void TMidi::CloseDevice() {
    for (int channel = 1; channel <= ChannelCount; ++channel) {
        AllNotesOff(static_cast<std::uint8_t>(channel));
    }
    platform::midiOutClose(Handle);
    delete this;
}

namespace Umidi {

void initialization() {
    Midi = TMidi::Create();
}

void finalization() {
    if (Midi != nullptr) {
        Midi->CloseDevice();
        Midi = nullptr;
    }
}

} // namespace Umidi
