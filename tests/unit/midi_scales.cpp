// Scale playback through the sound object: the seventeen codes of the
// catalogue, up and back down, and the note strings that stop or play nothing.
#include "TestEnvironment.h"
#include "midi/Umidi.h"

#include <gtest/gtest.h>

namespace {

class MidiScales : public ::testing::Test {
protected:
    void SetUp() override {
        Umidi::initialization();
        // Marks the log once initialization is done, so that the helpers below count only what the
        // test itself plays.
        start_ = environment.midi->size();
    }
    void TearDown() override { Umidi::finalization(); }

    std::vector<int> pitches() const { return environment.heardPitches(start_); }
    std::vector<HeardNote> notes() const { return environment.heardNotes(start_); }
    std::size_t sentCount() const { return environment.midi->size() - start_; }

    TestEnvironment environment;

private:
    std::size_t start_ = 0;
};

// The notes a scale gives rising from its tonic, then back down.
std::vector<int> upAndDown(std::vector<int> up) {
    // The top note comes twice, since the way down starts on it: 60, 62 becomes 60, 62, 62, 60.
    // The copy matters, because a vector cannot insert a range of its own elements into itself.
    std::vector<int> all = up;
    all.insert(all.end(), up.rbegin(), up.rend());
    return all;
}

// The notes in up are written out by hand rather than worked out from the tonic. They start on the
// tonic and end an octave above it, so a new row needs both ends.
struct ScaleCase {
    const char* code;
    int tonic;
    std::vector<int> up;
};

TEST_F(MidiScales, EveryCodePlaysItsNotesUpThenDownEachForTheNoteLength) {
    // Lengths run from six notes (penta) to thirteen (chrom). The last row reaches 99, the highest
    // note that a two-digit pair of a note string can hold.
    const std::vector<ScaleCase> cases{
        {"maj", 60, {60, 62, 64, 65, 67, 69, 71, 72}},
        {"harm", 57, {57, 59, 60, 62, 64, 65, 68, 69}},
        {"asc", 57, {57, 59, 60, 62, 64, 66, 68, 69}},
        {"desc", 57, {57, 59, 60, 62, 64, 65, 67, 69}},
        {"tons", 60, {60, 62, 64, 66, 68, 70, 72}},
        {"penta", 55, {55, 57, 59, 62, 64, 67}},
        {"mre", 62, {62, 64, 65, 67, 69, 71, 72, 74}},
        {"msol", 67, {67, 69, 71, 72, 74, 76, 77, 79}},
        {"mfa", 65, {65, 67, 69, 71, 72, 74, 76, 77}},
        {"mmi", 64, {64, 65, 67, 69, 71, 72, 74, 76}},
        {"majh", 60, {60, 62, 64, 65, 67, 68, 71, 72}},
        {"bart", 60, {60, 62, 64, 66, 67, 69, 70, 72}},
        {"mess2", 60, {60, 61, 63, 64, 66, 67, 69, 70, 72}},
        {"mess3", 60, {60, 62, 63, 64, 66, 67, 68, 70, 71, 72}},
        {"mess4", 60, {60, 61, 62, 65, 66, 67, 68, 71, 72}},
        {"mess5", 60, {60, 61, 65, 66, 67, 71, 72}},
        {"chrom", 78, {78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90}},
        {"chrom", 87, {87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99}},
    };
    for (const ScaleCase& c : cases) {
        for (const int length : {400, 180}) {
            SCOPED_TRACE(std::string(c.code) + " on " + std::to_string(c.tonic) + " at " +
                         std::to_string(length) + " ms");
            // All passes share one log and one clock, so each measures from its own starting index
            // and time.
            const std::size_t from = environment.midi->size();
            const double begin = environment.clock.monotonicMilliseconds();
            Midi->PlayScale(QString::fromLatin1(c.code), static_cast<std::uint8_t>(c.tonic),
                            length);

            const std::vector<HeardNote> heard = environment.heardNotes(from);
            EXPECT_EQ(environment.heardPitches(from), upAndDown(c.up));
            ASSERT_EQ(heard.size(), 2 * c.up.size());
            for (std::size_t i = 0; i < heard.size(); ++i) {
                // Notes follow each other without gap or overlap: at 400 ms the fourth note starts
                // 1200 ms after the beginning and ends at 1600, just as the fifth starts.
                EXPECT_EQ(heard[i].on, begin + static_cast<double>(i) * length) << "note " << i;
                EXPECT_EQ(heard[i].off, heard[i].on + length) << "note " << i;
            }
            // One Note On and one Note Off for each note, in both directions: maj has eight notes
            // up, so 32 messages. Any extra message, such as a program change, breaks the count.
            EXPECT_EQ(environment.midi->size() - from, 4 * c.up.size());
        }
    }
}

TEST_F(MidiScales, UpAndDownAloneEachPlayOneDirection) {
    Midi->PlayScaleUp(QStringLiteral("penta"), 55, 400);
    Midi->PlayScaleDown(QStringLiteral("penta"), 55, 400);
    EXPECT_EQ(pitches(), (std::vector<int>{55, 57, 59, 62, 64, 67, 67, 64, 62, 59, 57, 55}));
}

// Codes are matched whole and by case: a capital, a space at either end or a longer word that
// starts with a code is no match. The count runs from the start of the test, so it must stay at
// zero through all three calls for each text.
TEST_F(MidiScales, ATextThatIsNotExactlyACodePlaysNothingAndTakesNoTime) {
    for (const char* code : {"Maj", "maj ", " maj", "", "major", "CHROM"}) {
        Midi->PlayScale(QString::fromLatin1(code), 60, 400);
        Midi->PlayScaleUp(QString::fromLatin1(code), 60, 400);
        Midi->PlayScaleDown(QString::fromLatin1(code), 60, 400);
        EXPECT_EQ(sentCount(), 0u) << '"' << code << '"';
    }
    EXPECT_EQ(environment.clock.sleptMilliseconds(), 0);
}

TEST_F(MidiScales, OnlyWholePairsOfANoteStringPlay) {
    Midi->PlayNoteString(QStringLiteral("605"), 100);
    Midi->PlayNoteString(QString(), 100);
    Midi->PlayNoteString(QStringLiteral("7"), 100);
    // In 605 the pair 60 plays and the single 5 left over is dropped without an error. The empty
    // string and the lone digit add neither a note nor time, which leaves the 100 ms of one note.
    EXPECT_EQ(pitches(), std::vector<int>{60});
    EXPECT_EQ(environment.clock.sleptMilliseconds(), 100);
}

TEST_F(MidiScales, APairThatIsNotTwoDigitsStopsThereWithNoNoteLeftSounding) {
    // A lenient number parser would take several of these, such as a space or a sign before a
    // digit. The last is a pair of digits outside ASCII, which is why the text is read as UTF-8
    // below.
    for (const char* bad : {"6x", "x6", " 5", "5 ", "+5", "-5", "٣٣"}) {
        SCOPED_TRACE(bad);
        const std::size_t from = environment.midi->size();
        const QString notes =
            QStringLiteral("6062") + QString::fromUtf8(bad) + QStringLiteral("64");
        EXPECT_ANY_THROW(Midi->PlayNoteString(notes, 100));

        const std::vector<HeardNote> heard = environment.heardNotes(from);
        // The string is not checked up front: 60 and 62 have already sounded when the bad pair
        // throws, and the valid 64 after it is never reached.
        EXPECT_EQ(environment.heardPitches(from), (std::vector<int>{60, 62}));
        for (const HeardNote& note : heard) {
            EXPECT_GE(note.off, note.on) << "note " << note.note << " left sounding";
        }
    }
}

} // namespace
