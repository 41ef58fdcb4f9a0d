// The scales' instrument: the program change and channel volume sent before a
// scale, the piano given back before each signal, and nothing new at all
// while the piano was never left.
#include "TestEnvironment.h"
#include "midi/Instruments.h"
#include "midi/Umidi.h"

#include <gtest/gtest.h>

namespace {

// Packs a short message with the status byte in the lowest eight bits and the first data byte from
// bit 8. Channels count from 1 here but from 0 on the wire, hence the minus one: channel 1 with
// program 71 gives 0x47C0.
constexpr std::uint32_t programChange(int channel, int program) {
    return static_cast<std::uint32_t>(0xC0 + channel - 1) |
           (static_cast<std::uint32_t>(program) << 8);
}

// Controller 7 is the channel volume, and its value sits in the third byte, from bit 16: volume
// 100 on channel 1 gives 0x6407B0.
constexpr std::uint32_t channelVolume(int channel, int volume) {
    return static_cast<std::uint32_t>(0xB0 + channel - 1) | (7u << 8) |
           (static_cast<std::uint32_t>(volume) << 16);
}

// The mask drops the channel from the status byte, so notes are recognised on all sixteen
// channels. Program changes (0xC0) and control changes (0xB0) are left for otherMessages.
bool isNote(std::uint32_t message) {
    const std::uint32_t kind = message & 0xF0;
    return kind == 0x80 || kind == 0x90;
}

// The environment is a member, so it exists before SetUp initializes the sound object and outlives
// its finalization in TearDown. Its message log keeps growing during a test, so the tests note its
// size before an action and look only at what comes after that index.
class MidiInstrument : public ::testing::Test {
protected:
    void SetUp() override { Umidi::initialization(); }
    void TearDown() override { Umidi::finalization(); }

    // The messages sent from `from` on that are not notes, in order.
    std::vector<std::uint32_t> otherMessages(std::size_t from) const {
        std::vector<std::uint32_t> others;
        for (std::size_t i = from; i < environment.midi->size(); ++i) {
            if (!isNote((*environment.midi)[i].message)) {
                others.push_back((*environment.midi)[i].message);
            }
        }
        return others;
    }

    // The index of the first Note On from `from` on.
    std::size_t firstNoteOn(std::size_t from) const {
        // Gives the log's size when no Note On follows, so a comparison with an expected index
        // fails instead of reading past the end.
        while (from < environment.midi->size() &&
               ((*environment.midi)[from].message & 0xF0) != 0x90) {
            ++from;
        }
        return from;
    }

    // Plays a question's scale and its feedback signals; returns where it began.
    std::size_t playScaleAndSignals() {
        const std::size_t from = environment.midi->size();
        Midi->PlayScale(QStringLiteral("maj"), 60, 400);
        Midi->PlayCorrectSignal();
        Midi->PlayWrongSignal();
        Midi->PlayAbandonSignal();
        return from;
    }

    TestEnvironment environment;
};

// The tests need program 71 to stay among the choices, since the result of the lookup is
// dereferenced directly.
const midi::Instrument& clarinet() {
    return *midi::findInstrument(71);
}

TEST_F(MidiInstrument, PianoNeverLeftSendsNothingButTheNotes) {
    // Choosing the piano, or a program that is not one of the choices (which
    // stands for the piano), while the piano plays changes nothing.
    Midi->SetInstrument(midi::PianoProgram);
    Midi->SetInstrument(127);
    // Neither call above leaves anything pending either: a change held back until the next scale
    // would show up among the messages from here on.
    const std::size_t from = playScaleAndSignals();

    EXPECT_EQ(Midi->CurrentInstrument(), midi::PianoProgram);
    EXPECT_TRUE(otherMessages(from).empty());
    // The major scale gives eight notes up and eight down; then come the signals in the order they
    // are played: correct, wrong, abandon.
    EXPECT_EQ(environment.heardNotes(from).size(), 16u + 5u + 5u + 10u);
}

// A choice alone must not touch channel 1, where a sound may be in use. The first choice puts the
// piano on 15 and the clarinet on 16, repeating it sends nothing, and moving to program 6 changes
// only 16.
TEST_F(MidiInstrument, ChoosingKeepsBothInstrumentsOnChannelsThatNeverPlay) {
    const std::size_t from = environment.midi->size();
    Midi->SetInstrument(clarinet().program);
    Midi->SetInstrument(clarinet().program);
    Midi->SetInstrument(6);

    EXPECT_EQ(Midi->CurrentInstrument(), 6);
    EXPECT_EQ(otherMessages(from), (std::vector<std::uint32_t>{
                                       programChange(15, midi::PianoProgram),
                                       programChange(16, clarinet().program),
                                       programChange(16, 6),
                                   }));
}

TEST_F(MidiInstrument, EachChoiceReachesChannelOneWithItsVolumeBeforeTheScale) {
    for (const midi::Instrument& instrument : midi::instruments()) {
        if (instrument.program == midi::PianoProgram) {
            continue;
        }
        Midi->SetInstrument(instrument.program);
        // Taken after the choice, so that the program changes it sends on the other channels stay
        // out of the comparison.
        const std::size_t from = environment.midi->size();
        Midi->PlayScale(QStringLiteral("maj"), 60, 400);

        // Once before the first note: the scale's way down needs no second one.
        const std::size_t firstNote = firstNoteOn(from);
        EXPECT_EQ(otherMessages(from), (std::vector<std::uint32_t>{
                                           programChange(1, instrument.program),
                                           channelVolume(1, instrument.volume),
                                       }))
            << instrument.name;
        // otherMessages drops the notes and with them the positions, so this checks that both
        // messages come ahead of the first Note On.
        EXPECT_EQ(firstNote - from, 2u) << instrument.name;
        // Has the piano given back to channel 1, so that each pass starts from the piano as the
        // first one does.
        Midi->PlayCorrectSignal();
    }
}

// Plays one scale twice, on the piano and then on the clarinet. The clock has moved on between the
// two, so each note's times are compared as distances from the start of its own playing.
TEST_F(MidiInstrument, ScaleKeepsThePianosNotesAndTiming) {
    const double pianoStart = environment.clock.monotonicMilliseconds();
    const std::size_t pianoFrom = environment.midi->size();
    Midi->PlayScale(QStringLiteral("harm"), 57, 180);
    const std::vector<HeardNote> piano = environment.heardNotes(pianoFrom);

    Midi->SetInstrument(clarinet().program);
    const double start = environment.clock.monotonicMilliseconds();
    const std::size_t from = environment.midi->size();
    Midi->PlayScale(QStringLiteral("harm"), 57, 180);
    const std::vector<HeardNote> heard = environment.heardNotes(from);

    // The program change is sent at the first note's own moment: it delays
    // nothing.
    EXPECT_EQ((*environment.midi)[from].milliseconds, start);
    // Stops the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(heard.size(), piano.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].note, piano[i].note);
        EXPECT_EQ(heard[i].on - start, piano[i].on - pianoStart);
        EXPECT_EQ(heard[i].off - start, piano[i].off - pianoStart);
    }
}

TEST_F(MidiInstrument, EachSignalGetsThePianoBackBeforeItsFirstNote) {
    const std::vector<std::uint32_t> piano{programChange(1, midi::PianoProgram),
                                           channelVolume(1, midi::DefaultChannelVolume)};
    Midi->SetInstrument(clarinet().program);
    // The scale is played again on each pass to put the clarinet back on channel 1. Without it the
    // second signal would find the piano already there and send no program change.
    for (void (TMidi::*signal)() :
         {&TMidi::PlayCorrectSignal, &TMidi::PlayWrongSignal, &TMidi::PlayAbandonSignal}) {
        Midi->PlayScale(QStringLiteral("maj"), 60, 400);
        const std::size_t from = environment.midi->size();
        (Midi->*signal)();

        EXPECT_EQ(otherMessages(from), piano);
        EXPECT_EQ(firstNoteOn(from), from + piano.size());
    }
}

TEST_F(MidiInstrument, SignalsInARowSendThePianoOnceAndTheNextScaleItsInstrument) {
    Midi->SetInstrument(clarinet().program);
    const std::size_t from = playScaleAndSignals();
    // Has to be read before the next scale is played, since otherMessages runs to the end of the
    // log.
    const std::vector<std::uint32_t> aroundSignals = otherMessages(from);
    const std::size_t againFrom = environment.midi->size();
    Midi->PlayScale(QStringLiteral("maj"), 60, 400);

    const std::vector<std::uint32_t> choice{programChange(1, clarinet().program),
                                            channelVolume(1, clarinet().volume)};
    // Four messages for one scale and three signals: the clarinet's pair before the scale and the
    // piano's pair before the first signal. The other two signals add none.
    EXPECT_EQ(aroundSignals, (std::vector<std::uint32_t>{
                                 choice[0], choice[1], programChange(1, midi::PianoProgram),
                                 channelVolume(1, midi::DefaultChannelVolume)}));
    // The choice outlives the signals: the clarinet's pair is sent again with no new call to
    // SetInstrument.
    EXPECT_EQ(otherMessages(againFrom), choice);
}

TEST_F(MidiInstrument, PianoChosenAgainComesBackBeforeTheNextScale) {
    Midi->SetInstrument(clarinet().program);
    Midi->PlayScale(QStringLiteral("maj"), 60, 400);
    const std::size_t from = environment.midi->size();
    Midi->SetInstrument(midi::PianoProgram);
    Midi->PlayScale(QStringLiteral("maj"), 60, 400);

    EXPECT_EQ(Midi->CurrentInstrument(), midi::PianoProgram);
    // No signal came between, so channel 1 still holds the clarinet when the piano is chosen. The
    // choice itself changes only channel 16, and the pair for channel 1 waits for the scale.
    // Channel 15 needs nothing, as it has held the piano since the first choice.
    EXPECT_EQ(otherMessages(from),
              (std::vector<std::uint32_t>{programChange(16, midi::PianoProgram),
                                          programChange(1, midi::PianoProgram),
                                          channelVolume(1, midi::DefaultChannelVolume)}));
}

} // namespace
