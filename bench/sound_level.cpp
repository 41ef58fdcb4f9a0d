// Level benchmark: integrated loudness (ITU-R BS.1770, libebur128) and sample
// peak of every sound the program makes, rendered offline through the
// synthesizer's own render path. Prints markdown table rows.
// usage: sound_level
#include "OfflineSound.h"
#include "midi/Umidi.h"
#include "quiz/QuestionNotes.h"
#include "quiz/ScaleTypes.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int RandomBursts = 200;
constexpr const char* LoudnessGoal = "near -16 LUFS; sample peak at most -1 dBFS";
constexpr const char* PeakGoal = "sample peak at most -1 dBFS";

struct Levels {
    std::vector<double> lufs;
    double worstPeak = -HUGE_VAL;
};

Levels measureEach(OfflineSound& sound, int count, const std::function<void(int)>& play) {
    Levels levels;
    for (int i = 0; i < count; ++i) {
        play(i);
        const SoundLevel level = measureLevel(sound.renderPlayed());
        levels.lufs.push_back(level.integratedLufs);
        levels.worstPeak = std::max(levels.worstPeak, level.samplePeakDbfs);
    }
    std::sort(levels.lufs.begin(), levels.lufs.end());
    return levels;
}

void printRow(const char* what, const Levels& levels, const char* goal) {
    if (levels.lufs.size() == 1) {
        std::printf("| level: %s | %.1f LUFS; sample peak %.2f dBFS | %s |\n", what,
                    levels.lufs.front(), levels.worstPeak, goal);
        return;
    }
    std::printf("| level: %s | median %.1f LUFS (%.1f..%.1f); worst sample peak %.2f dBFS | %s |\n",
                what, levels.lufs[levels.lufs.size() / 2], levels.lufs.front(), levels.lufs.back(),
                levels.worstPeak, goal);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    OfflineSound sound;
    if (!sound.ready()) {
        std::fprintf(stderr, "the synthesizer or its soundfont did not open\n");
        return 1;
    }
    const int levelOneTypes = quiz::ScalesPerLevel[1];
    printRow("questions of level 1, 400 ms notes (all 96)",
             measureEach(sound, levelOneTypes * quiz::TonicRange,
                         [](int i) {
                             Midi->PlayScale(quiz::scaleCode(1 + i / quiz::TonicRange),
                                             static_cast<std::uint8_t>(quiz::LowestTonic +
                                                                       i % quiz::TonicRange),
                                             quiz::SlowNoteLength);
                         }),
             LoudnessGoal);
    printRow("right-answer signal", measureEach(sound, 1, [](int) { Midi->PlayCorrectSignal(); }),
             PeakGoal);
    printRow("wrong-answer signal", measureEach(sound, 1, [](int) { Midi->PlayWrongSignal(); }),
             PeakGoal);
    // Each burst draws its notes from a different time of day.
    printRow("give-up burst (200 random)",
             measureEach(sound, RandomBursts,
                         [&sound](int) {
                             sound.clock.advance(997);
                             Midi->PlayAbandonSignal();
                         }),
             PeakGoal);
    printRow("give-up burst of ten equal notes (each of its 24 notes)",
             measureEach(sound, AbandonNoteRange,
                         [](int i) {
                             for (int k = 0; k < 10; ++k) {
                                 Midi->PlayNote(static_cast<std::uint8_t>(AbandonLowestNote + i),
                                                AbandonNoteLength);
                             }
                         }),
             PeakGoal);
    return 0;
}
