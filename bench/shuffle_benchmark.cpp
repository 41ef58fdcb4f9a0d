// The cost of one question order shuffle, permute(16), on the real clock.
// The shuffle reseeds from the millisecond clock before every draw and waits
// for the clock to move on when a draw repeats, so most of its cost is that
// waiting, by design.
#include "ui/Unit1c.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_PermuteSixteen(benchmark::State& state) {
    for (auto _ : state) {
        Form1->permute(16);
    }
}
BENCHMARK(BM_PermuteSixteen)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char* argv[]) {
    // The window exists only to own permute; it is never shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TForm1 window;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
