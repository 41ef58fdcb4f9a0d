// Level benchmark: integrated loudness (ITU-R BS.1770, libebur128) and sample
// peak of every sound the program makes, rendered offline through the
// synthesizer's own render path, the questions on each instrument a learner
// may choose, and how long each instrument's notes take to speak. Prints
// markdown table rows.
// usage: sound_level
#include "OfflineSound.h"
#include "midi/Instruments.h"
#include "midi/Umidi.h"
#include "platform/synth/FluidSynthDevice.h"
#include "quiz/QuestionNotes.h"
#include "quiz/ScaleTypes.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int RandomBursts = 200;
// The notes the questions play: tonics 55..78 and an octave above.
constexpr int LowestQuestionNote = 55;
constexpr int HighestQuestionNote = 90;
constexpr int AttackWindowMs = 5;
constexpr float AudibleLevel = 1e-4f;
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

void playLevelOneQuestion(int i) {
    Midi->PlayScale(quiz::scaleCode(1 + i / quiz::TonicRange),
                    static_cast<std::uint8_t>(quiz::LowestTonic + i % quiz::TonicRange),
                    quiz::SlowNoteLength);
}

// How long a note takes to speak: from its first audible sample (above
// -80 dBFS, which the last note's reverb has fallen below) to the first 5 ms
// window whose RMS reaches half (-6 dB) the highest of its first 400 ms.
double attackMilliseconds(const std::vector<float>& stereo) {
    constexpr int Window = platform::FluidSynthDevice::SampleRate * AttackWindowMs / 1000;
    std::size_t first = 0;
    while (first < stereo.size() && std::abs(stereo[first]) < AudibleLevel) {
        first += 2;
    }
    std::vector<double> rms;
    for (std::size_t at = first - first % 2;
         at + 2 * Window <= stereo.size() && rms.size() < 400 / AttackWindowMs; at += 2 * Window) {
        double sum = 0;
        for (int k = 0; k < Window; ++k) {
            sum += double(stereo[at + 2 * k]) * stereo[at + 2 * k];
        }
        rms.push_back(std::sqrt(sum / Window));
    }
    const double highest = *std::max_element(rms.begin(), rms.end());
    const auto speaks =
        std::find_if(rms.begin(), rms.end(), [highest](double r) { return r >= highest / 2; });
    return double(speaks - rms.begin()) * AttackWindowMs;
}

// The attack of every note the questions play, sorted.
std::vector<double> attacks(OfflineSound& sound) {
    std::vector<double> each;
    for (int note = LowestQuestionNote; note <= HighestQuestionNote; ++note) {
        Midi->PlayNote(static_cast<std::uint8_t>(note), quiz::SlowNoteLength);
        each.push_back(attackMilliseconds(sound.renderPlayed()));
    }
    std::sort(each.begin(), each.end());
    return each;
}

void printInstrumentRow(const midi::Instrument& instrument, const Levels& levels,
                        const std::vector<double>& attack) {
    std::printf("| instrument: %s (program %d, channel volume %d), questions of level 1, 400 ms "
                "notes (all 96) | median %.1f LUFS (%.1f..%.1f); worst sample peak %.2f dBFS; "
                "attack to half level, notes %d..%d: median %.0f ms, %.0f..%.0f ms | -16 ± 3 "
                "LUFS; sample peak at most -1 dBFS |\n",
                instrument.name, instrument.program, instrument.volume,
                levels.lufs[levels.lufs.size() / 2], levels.lufs.front(), levels.lufs.back(),
                levels.worstPeak, LowestQuestionNote, HighestQuestionNote,
                attack[attack.size() / 2], attack.front(), attack.back());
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
    const int levelOneQuestions = levelOneTypes * quiz::TonicRange;
    printRow("questions of level 1, 400 ms notes (all 96)",
             measureEach(sound, levelOneQuestions, playLevelOneQuestion), LoudnessGoal);
    // Each instrument beside the piano (the first of the list, measured
    // the same way), then the piano again for the signals.
    for (const midi::Instrument& instrument : midi::instruments()) {
        Midi->SetInstrument(instrument.program);
        const Levels levels = measureEach(sound, levelOneQuestions, playLevelOneQuestion);
        // The questions left channel 1 on the instrument: its notes alone.
        printInstrumentRow(instrument, levels, attacks(sound));
    }
    Midi->SetInstrument(midi::PianoProgram);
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
