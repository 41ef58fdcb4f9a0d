// The cost of saving one series into results files of 1,000 and 100,000 lines:
// the whole append (load, add, atomic save with its syncs to disk), as the
// learner waits for it at the end of a series. Prints markdown table rows.
#include "results/ResultsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const QString SeriesLine = QStringLiteral(
    "17/12/2026 10:00:00 Reconnaissance auditive de Gammes , 16 gammes, Questions: 12, Justes: 9, "
    "Fausses: 5, Abandons: 3, Rapidité: 8,16 sec., Note: 10,58");

void BM_SaveSeries(benchmark::State& state) {
    QTemporaryDir home;
    const QString directory = home.filePath(QStringLiteral("Varendal"));
    QDir().mkpath(directory);
    QFile file(results::resultsFilePath(directory));
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot prepare the results file");
        return;
    }
    const QByteArray line = SeriesLine.toLatin1() + "\r\n";
    file.write("R\xE9sultat des tests\r\n");
    for (int n = 0; n < state.range(0); ++n) {
        file.write(line);
    }
    file.close();
    for (auto _ : state) {
        results::appendResultsLine(directory, [] { return SeriesLine; });
    }
    state.SetLabel(QStringLiteral("%1 MB").arg(file.size() / 1e6, 0, 'f', 1).toStdString());
}
BENCHMARK(BM_SaveSeries)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Prints one markdown row per file size from the median of the repetitions.
class MarkdownRows : public benchmark::ConsoleReporter {
public:
    bool ReportContext(const Context&) override {
        std::printf("| results file | one save, median (ms) | goal |\n|---|---|---|\n");
        return true;
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                std::printf("| %s lines (%s) | %.2f | under 50 ms at 100,000 lines |\n",
                            run.run_name.args.c_str(), run.report_label.c_str(),
                            run.GetAdjustedRealTime());
            }
        }
    }
};

} // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    MarkdownRows rows;
    benchmark::RunSpecifiedBenchmarks(&rows);
    benchmark::Shutdown();
    return 0;
}
