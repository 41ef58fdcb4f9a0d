// The three feedback signals: their notes, note lengths, and the give-up
// burst's draws, each reseeded from its own clock reading.
#include "TestEnvironment.h"
#include "midi/Umidi.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

namespace {

class MidiSignals : public ::testing::Test {
protected:
    void SetUp() override { Umidi::initialization(); }
    void TearDown() override { Umidi::finalization(); }

    TestEnvironment environment;
};

TEST_F(MidiSignals, RightAndWrongAnswerSignalsPlayTheirFiveNotes) {
    struct Case {
        void (TMidi::*signal)();
        std::vector<int> notes;
        int length;
    };
    for (const Case& c : {Case{&TMidi::PlayCorrectSignal, {86, 87, 88, 89, 90}, 50},
                          Case{&TMidi::PlayWrongSignal, {34, 33, 32, 31, 30}, 100}}) {
        const std::size_t from = environment.midi->size();
        const double begin = environment.clock.monotonicMilliseconds();
        (Midi->*c.signal)();

        const std::vector<HeardNote> heard = environment.heardNotes(from);
        EXPECT_EQ(environment.heardPitches(from), c.notes);
        ASSERT_EQ(heard.size(), 5u);
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i].on, begin + static_cast<double>(i) * c.length);
            EXPECT_EQ(heard[i].off - heard[i].on, c.length);
        }
        EXPECT_EQ(environment.midi->size() - from, 10u);
    }
}

TEST_F(MidiSignals, GiveUpBurstDrawsEachNoteFromItsOwnClockReading) {
    // The virtual clock moves on 1 ms per reading; the notes keep their 50 ms
    // grid from the first one, which starts after the first reading, so the
    // k-th draw is seeded with the start reading plus 50 k + 1 (k > 0).
    environment.clock.setTimeOfDay(10 * 3600);
    const int firstReading = 10 * 3600 * 1000;
    const std::size_t from = environment.midi->size();
    Midi->PlayAbandonSignal();

    std::vector<int> expected;
    for (int k = 0; k < 10; ++k) {
        platform::RandSeed(static_cast<std::uint32_t>(firstReading + (k > 0 ? 50 * k + 1 : 0)));
        expected.push_back(72 + platform::Random(24));
    }
    const std::vector<HeardNote> heard = environment.heardNotes(from);
    EXPECT_EQ(environment.heardPitches(from), expected);
    ASSERT_EQ(heard.size(), 10u);
    for (const HeardNote& note : heard) {
        EXPECT_GE(note.note, 72);
        EXPECT_LE(note.note, 95);
        EXPECT_EQ(note.off - note.on, 50);
    }
}

// Sent ahead of their time, the notes are drawn before it comes: each draw
// still depends on the time of day at which its note starts.
TEST_F(MidiSignals, GiveUpBurstSentAheadDrawsTheNotesOfItsMoments) {
    environment.clock.setTimeOfDay(11 * 3600);
    std::size_t from = environment.midi->size();
    Midi->PlayAbandonSignal();
    const std::vector<int> inTime = environment.heardPitches(from);

    Umidi::finalization();
    platform::setMidiDeviceProvider([this] {
        platform::MidiDeviceList devices;
        devices.push_back(
            std::make_unique<platform::RecordingMidiDevice>(environment.midi, false, 130.0));
        return devices;
    });
    Umidi::initialization();
    environment.clock.setTimeOfDay(11 * 3600);
    from = environment.midi->size();
    Midi->PlayAbandonSignal();
    EXPECT_EQ(environment.heardPitches(from), inTime);
    const std::vector<HeardNote> heard = environment.heardNotes(from);
    ASSERT_EQ(heard.size(), 10u);
    for (std::size_t k = 0; k < heard.size(); ++k) {
        EXPECT_EQ(heard[k].on, heard[0].on + 50.0 * double(k));
    }
}

TEST_F(MidiSignals, GiveUpBurstsFromEqualClockReadingsAreEqual) {
    std::vector<std::vector<int>> bursts;
    for (int run = 0; run < 2; ++run) {
        environment.clock.setTimeOfDay(15 * 3600 + 7);
        const std::size_t from = environment.midi->size();
        Midi->PlayAbandonSignal();
        bursts.push_back(environment.heardPitches(from));
    }
    EXPECT_EQ(bursts[0], bursts[1]);
}

} // namespace
