// How loud the program's sounds are, as a learner's speakers get them: a
// question near the loudness of other desktop sounds, and no sound, not even
// the densest, close to clipping.
#include "OfflineSound.h"
#include "midi/Umidi.h"

#include <gtest/gtest.h>

namespace {

constexpr double HighestPeakDbfs = -1.0;

class SoundLevelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sound.ready()); }

    OfflineSound sound;
};

TEST_F(SoundLevelTest, AQuestionSoundsNearDesktopLoudnessWithoutClipping) {
    // The lowest and highest scales of the first level's tonics.
    for (const int tonic : {55, 78}) {
        SCOPED_TRACE("tonic " + std::to_string(tonic));
        Midi->PlayScale(QStringLiteral("maj"), static_cast<std::uint8_t>(tonic), 400);
        const SoundLevel level = measureLevel(sound.renderPlayed());
        EXPECT_GE(level.integratedLufs, -19.0);
        EXPECT_LE(level.integratedLufs, -14.0);
        EXPECT_LE(level.samplePeakDbfs, HighestPeakDbfs);
    }
}

TEST_F(SoundLevelTest, TheDensestGiveUpBurstsStayBelowClipping) {
    // Ten strikes of one note overlap most, whichever note of the burst's
    // range 72..95 it is.
    for (int note = 72; note <= 95; ++note) {
        SCOPED_TRACE("ten times note " + std::to_string(note));
        for (int k = 0; k < 10; ++k) {
            Midi->PlayNote(static_cast<std::uint8_t>(note), 50);
        }
        EXPECT_LE(measureLevel(sound.renderPlayed()).samplePeakDbfs, HighestPeakDbfs);
    }
    Midi->PlayAbandonSignal();
    const SoundLevel burst = measureLevel(sound.renderPlayed());
    EXPECT_GT(burst.integratedLufs, -30.0);
    EXPECT_LE(burst.samplePeakDbfs, HighestPeakDbfs);
}

} // namespace
