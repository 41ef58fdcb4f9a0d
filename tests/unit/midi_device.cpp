// The sound object's device operations as the MIDI output receives them: the
// sixteen All Notes Off at open and close, PlayNote's bytes and times, and the
// silent paths (no device, failed open) that keep the timing.
#include "TestEnvironment.h"
#include "midi/Umidi.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::uint32_t packed(int status, int data1, int data2) {
    return static_cast<std::uint32_t>(status | (data1 << 8) | (data2 << 16));
}

std::vector<std::uint32_t> sixteenAllNotesOff() {
    std::vector<std::uint32_t> messages;
    for (int channel = 0; channel < 16; ++channel) {
        messages.push_back(packed(0xB0 + channel, 123, 0));
    }
    return messages;
}

std::vector<std::uint32_t> messagesOf(const platform::MidiRecording& recording, std::size_t from,
                                      std::size_t count) {
    std::vector<std::uint32_t> messages;
    for (std::size_t i = from; i < from + count && i < recording.size(); ++i) {
        messages.push_back(recording[i].message);
    }
    return messages;
}

TEST(MidiDevice, OpenAndCloseEachSilenceTheSixteenChannelsInOrder) {
    TestEnvironment environment;
    Umidi::initialization();
    ASSERT_NE(Midi, nullptr);
    EXPECT_EQ(Midi->OpenResult, 0);
    EXPECT_NE(Midi->Handle, 0u);
    EXPECT_TRUE(environment.messages.isEmpty());
    EXPECT_EQ(messagesOf(*environment.midi, 0, 99), sixteenAllNotesOff());

    Midi->PlayNote(60, 10);
    Umidi::finalization();
    EXPECT_EQ(Midi, nullptr);
    ASSERT_EQ(environment.midi->size(), 34u);
    EXPECT_EQ(messagesOf(*environment.midi, 18, 16), sixteenAllNotesOff());
}

TEST(MidiDevice, PlayNoteSendsNoteOnSleepsThenNoteOff) {
    struct Case {
        int note;
        int duration;
    };
    for (const Case c : {Case{60, 400}, Case{95, 50}, Case{30, 0}}) {
        TestEnvironment environment;
        Umidi::initialization();
        const std::size_t start = environment.midi->size();
        const double before = environment.clock.monotonicMilliseconds();

        Midi->PlayNote(static_cast<std::uint8_t>(c.note), c.duration);

        const platform::MidiRecording& sent = *environment.midi;
        ASSERT_EQ(sent.size(), start + 2) << "note " << c.note;
        EXPECT_EQ(sent[start].message, packed(0x90, c.note, 95));
        EXPECT_EQ(sent[start + 1].message, packed(0x80, c.note, 0));
        EXPECT_EQ(sent[start].milliseconds, before);
        EXPECT_EQ(sent[start + 1].milliseconds, before + c.duration);
        Umidi::finalization();
    }
}

TEST(MidiDevice, ANotePlayedTwiceIsStruckTwiceEndToEnd) {
    TestEnvironment environment;
    Umidi::initialization();
    const std::size_t start = environment.midi->size();
    Midi->PlayNote(64, 180);
    Midi->PlayNote(64, 180);

    const std::vector<HeardNote> heard = environment.heardNotes(start);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].off, heard[1].on);
    EXPECT_EQ(heard[1].off - heard[0].on, 360);
    Umidi::finalization();
}

// On a busy machine a sleep returns late, sometimes by milliseconds. The
// notes of a scale stay stamped on one grid all the same, a device that plays
// on arrival hears each within one lateness of it, and the scale ends on time.
TEST(MidiDevice, SleepsThatReturnLateLeaveTheNotesOnTheirGrid) {
    for (const int lateMs : {1, 4, 9}) {
        SCOPED_TRACE("each sleep " + std::to_string(lateMs) + " ms late");
        TestEnvironment environment;
        Umidi::initialization();
        const std::size_t start = environment.midi->size();
        const double before = environment.clock.monotonicMilliseconds();
        environment.clock.onSleep = [&environment, lateMs] { environment.clock.advance(lateMs); };
        Midi->PlayScale(QStringLiteral("maj"), 60, 400);
        environment.clock.onSleep = nullptr;

        const platform::MidiRecording& sent = *environment.midi;
        ASSERT_EQ(sent.size(), start + 32);
        for (std::size_t i = start; i < sent.size(); ++i) {
            // Note On k and Note Off k - 1 belong at 400 k.
            const double grid = before + 400.0 * double((i - start + 1) / 2);
            EXPECT_EQ(sent[i].stampMs, grid) << "message " << i - start;
            EXPECT_GE(sent[i].milliseconds, grid) << "message " << i - start;
            EXPECT_LE(sent[i].milliseconds, grid + lateMs) << "message " << i - start;
        }
        EXPECT_EQ(environment.clock.monotonicMilliseconds(), before + 16 * 400 + lateMs);
        Umidi::finalization();
    }
}

// A device that renders ahead gets each message that long before its stamp,
// the first of a phrase when it is stamped: the stamps keep the grid, and the
// playing still returns when its last note ends.
TEST(MidiDevice, ADeviceThatWantsMessagesAheadGetsThemSoOnTheSameGrid) {
    static constexpr double AheadMs = 130;
    TestEnvironment environment;
    platform::setMidiDeviceProvider([&environment] {
        platform::MidiDeviceList devices;
        devices.push_back(
            std::make_unique<platform::RecordingMidiDevice>(environment.midi, false, AheadMs));
        return devices;
    });
    Umidi::initialization();
    for (const int length : {400, 50}) {
        SCOPED_TRACE("notes of " + std::to_string(length) + " ms");
        // After a pause the phrase starts a new timeline.
        environment.clock.advance(1000);
        const std::size_t start = environment.midi->size();
        const double before = environment.clock.monotonicMilliseconds();
        Midi->PlayScale(QStringLiteral("maj"), 60, length);

        const platform::MidiRecording& sent = *environment.midi;
        ASSERT_EQ(sent.size(), start + 32);
        for (std::size_t i = start; i < sent.size(); ++i) {
            const double grid = before + double(length) * double((i - start + 1) / 2);
            EXPECT_EQ(sent[i].stampMs, grid) << "message " << i - start;
            EXPECT_EQ(sent[i].milliseconds, std::max(before, grid - AheadMs))
                << "message " << i - start;
        }
        EXPECT_EQ(environment.clock.monotonicMilliseconds(), before + 16 * length);
    }
    Umidi::finalization();
}

TEST(MidiDevice, WithoutAnyDeviceOneMessageThenSilenceWithTheSameTiming) {
    TestEnvironment environment(MidiSetup::NoDevice);
    Umidi::initialization();
    EXPECT_EQ(environment.messages,
              QStringList{QStringLiteral("Aucun instrument MIDI n'a été trouvé")});
    EXPECT_EQ(Midi->OpenResult, -1);
    EXPECT_EQ(Midi->Handle, 0u);

    const double before = environment.clock.sleptMilliseconds();
    Midi->PlayNote(60, 400);
    Midi->PlayScale(QStringLiteral("maj"), 60, 180);
    EXPECT_EQ(environment.clock.sleptMilliseconds() - before, 400 + 16 * 180);
    Umidi::finalization();
    EXPECT_EQ(environment.messages.size(), 1);
}

TEST(MidiDevice, AFailedOpenIsSilentWithoutMessageAndKeepsTheTiming) {
    TestEnvironment environment(MidiSetup::OpenFails);
    Umidi::initialization();
    EXPECT_NE(Midi->OpenResult, 0);
    EXPECT_NE(Midi->OpenResult, -1);
    EXPECT_TRUE(environment.messages.isEmpty());

    const double before = environment.clock.sleptMilliseconds();
    Midi->PlayNote(60, 400);
    Midi->PlayCorrectSignal();
    EXPECT_EQ(environment.clock.sleptMilliseconds() - before, 400 + 250);
    Umidi::finalization();
    EXPECT_TRUE(environment.midi->empty());
    EXPECT_TRUE(environment.messages.isEmpty());
}

} // namespace
