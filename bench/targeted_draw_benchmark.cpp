// The targeted draw's cost on the window's thread with 100,000 recorded
// answers: starting a targeted series (the draw seeded from the whole
// history), and then each question (one draw, and one draw with its answer
// told back).
#include "quiz/TargetedDraw.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int RecordedAnswers = 100000;
constexpr int LevelScales = 16;

// A learner's history over the sixteen scales: a fifth of the answers wrong,
// think times of one to nine seconds, some replays.
std::vector<quiz::QuestionOutcome> recordedHistory() {
    quiz::SeededRandom random(2026);
    std::vector<quiz::QuestionOutcome> history(RecordedAnswers);
    for (quiz::QuestionOutcome& outcome : history) {
        outcome.level = 5;
        outcome.asked = random.below(LevelScales) + 1;
        outcome.answered = random.below(5) == 0 ? random.below(LevelScales + 1) : outcome.asked;
        outcome.replays = random.below(4);
        outcome.thinkSeconds = 1 + 8 * random.unit();
    }
    return history;
}

const std::vector<quiz::QuestionOutcome>& history() {
    static const std::vector<quiz::QuestionOutcome> recorded = recordedHistory();
    return recorded;
}

void BM_SeedFromHistory(benchmark::State& state) {
    for (auto _ : state) {
        quiz::TargetedDraw draw(LevelScales, history(), quiz::SeededRandom(1));
        benchmark::DoNotOptimize(draw);
    }
}
BENCHMARK(BM_SeedFromHistory)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void BM_Draw(benchmark::State& state) {
    quiz::TargetedDraw draw(LevelScales, history(), quiz::SeededRandom(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(draw.next());
    }
}
BENCHMARK(BM_Draw)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_DrawAndAnswer(benchmark::State& state) {
    quiz::TargetedDraw draw(LevelScales, history(), quiz::SeededRandom(1));
    quiz::SeededRandom answers(7);
    for (auto _ : state) {
        const int asked = draw.next();
        const int answered = answers.below(5) == 0 ? answers.below(LevelScales) + 1 : asked;
        draw.answered({5, asked, answered, 0, 1 + 8 * answers.unit()});
    }
}
BENCHMARK(BM_DrawAndAnswer)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
