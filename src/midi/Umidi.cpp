#include "midi/Umidi.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/midiout/MidiOut.h"

#include <algorithm>
#include <cmath>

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
// A note that follows the previous one within this time continues its
// timeline; one that comes later, after a pause or a stall longer than a
// sound device's margin for late messages, starts a new one.
constexpr double TimelineSlackMilliseconds = 10.0;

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

TMidi::Playing::Playing(TMidi& midi) : midi_(midi) {
    ++midi_.playingDepth_;
}

TMidi::Playing::~Playing() {
    if (--midi_.playingDepth_ == 0 &&
        midi_.timelineEndMs_ > platform::clock().monotonicMilliseconds()) {
        sleepUntil(midi_.timelineEndMs_);
    }
}

double TMidi::nextNoteStartMs() const {
    const double now = platform::clock().monotonicMilliseconds();
    return now - timelineEndMs_ <= TimelineSlackMilliseconds ? timelineEndMs_ : now;
}

void TMidi::sleepUntil(double ms) {
    const double remaining = ms - platform::clock().monotonicMilliseconds();
    platform::Sleep(static_cast<std::int32_t>(std::max(0.0, std::round(remaining))));
}

void TMidi::PlayNote(std::uint8_t note, std::int32_t duration) {
    const Playing playing(*this);
    // Notes played one after another are stamped on one timeline: each starts
    // where the previous one ended, not when the sleep before it happened to
    // return, so that the sound keeps their lengths exactly.
    const double start = nextNoteStartMs();
    platform::midiOutShortMsgAt(Handle, packShortMessage(NoteOnChannel1, note, NoteVelocity),
                                start);
    timelineEndMs_ = start + duration;
    // The wait ends where the note ends on the timeline, rather than lasting
    // `duration` from now: a sleep that returned late shortens the next one,
    // so that lateness never adds up over a scale to a step off its grid.
    // It ends as much earlier as the device wants its messages ahead of
    // their stamps, so that the note's end and the next note reach it in
    // time; a phrase's first note, stamped when it is sent, sounds at once.
    sleepUntil(timelineEndMs_ - platform::midiOutSendAhead(Handle));
    platform::midiOutShortMsgAt(Handle, packShortMessage(NoteOffChannel1, note, 0), timelineEndMs_);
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
