// The cost of the progress chart of a 100,000-line results file: reading and
// parsing the file, building the chart, and drawing it once at the image's
// size (1200 x 600), as --bilan --png does. Prints markdown table rows with
// the median of several runs.
#include "bilan/BilanView.h"
#include "results/ResultsLogReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int LineCount = 100'000;
constexpr int Runs = 5;

// A learner's file: every level, one series in fifty without a mark, marks
// and think times that vary, a few dates in other regional formats.
QByteArray longResultsFile() {
    static const char* const Levels[] = {", 4 gammes", ", 6 gammes", ", 10 gammes", ", 12 gammes",
                                         ", 16 gammes"};
    QByteArray file("R\xE9sultat des tests\r\n");
    for (int i = 0; i < LineCount; ++i) {
        const int correct = i % 13;
        const int wrong = i % 5;
        file +=
            (i % 7 == 0 ? QByteArray("12/17/26 2:03:07 PM") : QByteArray("17/12/2026 14:03:07"));
        file += " Reconnaissance auditive de Gammes ";
        file += Levels[(i / 1000) % 5];
        file += ", Questions: " + QByteArray::number(correct + 2) +
                ", Justes: " + QByteArray::number(correct) +
                ", Fausses: " + QByteArray::number(wrong) +
                ", Abandons: 1, Rapidit\xE9: " + QByteArray::number(3 + i % 17) + ",5 sec.";
        if (i % 50 == 49) {
            file += ", Pas de notation\r\n";
        } else {
            file += ", Note: " +
                    QByteArray::number(20.0 * correct / (correct + wrong + 1), 'f', 2).left(5) +
                    "\r\n";
        }
    }
    return file;
}

// CPU time of the process: a figure the other work on the machine disturbs less.
double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("Résultats.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(longResultsFile()) < 0) {
        std::fprintf(stderr, "cannot write the results file\n");
        return 1;
    }
    file.close();

    std::vector<double> reading, charting, total, cpu;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        const double cpuStart = cpuMilliseconds();
        timer.start();
        const results::ResultsLog log = results::readResultsLog(path);
        const double read = timer.nsecsElapsed() / 1e6;
        std::unique_ptr<QWidget> picture(bilan::makeBilanPicture(log));
        picture->resize(1200, 600);
        const QImage image = picture->grab().toImage();
        const double all = timer.nsecsElapsed() / 1e6;
        if (log.series.size() != LineCount || image.isNull()) {
            std::fprintf(stderr, "the file read back wrong\n");
            return 1;
        }
        reading.push_back(read);
        charting.push_back(all - read);
        total.push_back(all);
        cpu.push_back(cpuMilliseconds() - cpuStart);
    }
    std::printf("| Measure | Result | Goal |\n|---|---|---|\n");
    std::printf("| progress chart of a 100,000-line results file (%.1f MB), read and parse "
                "(median of %d) | %.0f ms | – |\n",
                file.size() / 1e6, Runs, median(reading));
    std::printf("| progress chart of a 100,000-line results file, build and draw 1200 x 600 "
                "(median of %d) | %.0f ms | – |\n",
                Runs, median(charting));
    std::printf("| progress chart of a 100,000-line results file, read and charted (median of "
                "%d) | %.0f ms (CPU %.0f ms) | under 1 s |\n",
                Runs, median(total), median(cpu));
    return 0;
}
