// What start-up pays for the window's pictures: drawing the four glyphs and
// the icon and reducing their colours (as every start once did) against
// loading the pictures the build drew from the resources (as it does now).
#include "ui/GlyphDrawing.h"
#include "ui/Glyphs.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_DrawPictures(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawQuestionMarkGlyph());
        benchmark::DoNotOptimize(drawStopGlyph());
        benchmark::DoNotOptimize(drawLoudspeakerGlyph());
        benchmark::DoNotOptimize(drawExitCrossGlyph());
        benchmark::DoNotOptimize(drawProgramIcon());
    }
}

void BM_LoadPictures(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(questionMarkGlyph());
        benchmark::DoNotOptimize(stopGlyph());
        benchmark::DoNotOptimize(loudspeakerGlyph());
        benchmark::DoNotOptimize(exitCrossGlyph());
        benchmark::DoNotOptimize(programIcon());
    }
}

BENCHMARK(BM_DrawPictures)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadPictures)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char* argv[]) {
    // The STOP lettering needs the toolkit's fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
