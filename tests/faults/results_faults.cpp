// Fault trials of the results file: saves killed at random moments, writes
// cut short by a file size limit, and files of odd bytes and line ends. Prints
// what it tried and found; fails when an earlier line was lost or changed.
#include "platform/TextFile.h"
#include "results/ResultsFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int SeriesLinesInBigFile = 10'000;
constexpr int KillTrials = 300;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot prepare %s\n", qPrintable(path));
        std::exit(2);
    }
}

QString seriesLine(int n) {
    return QStringLiteral("17/12/2026 10:%1:00 Reconnaissance auditive de Gammes , 16 gammes, "
                          "Questions: %2, Justes: 9, Fausses: 5, Abandons: 3, Rapidité: 8,16 "
                          "sec., Note: 10,58")
        .arg(n % 60, 2, 10, QLatin1Char('0'))
        .arg(n);
}

void append(const QString& directory, const QString& line) {
    results::appendResultsLine(directory, [&line] { return line; });
}

// Entries of the results directory other than the results file itself.
int strayFiles(const QString& directory) {
    return static_cast<int>(
        QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size() - 1);
}

QString prepareBigFile(const QTemporaryDir& home) {
    const QString directory = home.filePath(QStringLiteral("Varendal"));
    QDir().mkpath(directory);
    QByteArray content("R\xE9sultat des tests\r\n");
    for (int n = 0; n < SeriesLinesInBigFile; ++n) {
        content += seriesLine(n).toLatin1() + "\r\n";
    }
    writeFile(results::resultsFilePath(directory), content);
    return directory;
}

// Kills a child in the middle of a save, again and again, at random moments
// spread over the time one save takes; the file must hold either the lines of
// before or those plus the new line, whole.
bool killTrials(const QTemporaryDir& home) {
    const QString directory = prepareBigFile(home);
    const QString path = results::resultsFilePath(directory);

    const Clock::time_point measureStart = Clock::now();
    append(directory, seriesLine(-1));
    const auto saveMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - measureStart).count();

    std::mt19937 random(12345);
    std::uniform_int_distribution<long> delay(0, saveMicroseconds * 5 / 4);
    int oldKept = 0, newWhole = 0, finishedFirst = 0, lost = 0;
    for (int trial = 0; trial < KillTrials; ++trial) {
        const QByteArray before = readFile(path);
        const QByteArray line = seriesLine(SeriesLinesInBigFile + trial).toLatin1();
        int ready[2];
        if (pipe(ready) != 0) {
            return false;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) {
                _exit(3);
            }
            append(directory, QString::fromLatin1(line));
            _exit(0);
        }
        close(ready[1]);
        char go = 0;
        if (read(ready[0], &go, 1) != 1) {
            return false;
        }
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status)) {
            ++finishedFirst;
        }
        const QByteArray after = readFile(path);
        if (after == before) {
            ++oldKept;
        } else if (after == before + line + "\r\n") {
            ++newWhole;
        } else {
            ++lost;
        }
    }
    std::printf("| killed saves (%d lines, one save %.1f ms) | %d trials | old file kept %d, new "
                "file whole %d (save finished before the kill %d) | lost %d | stray files %d |\n",
                SeriesLinesInBigFile, saveMicroseconds / 1000.0, KillTrials, oldKept, newWhole,
                finishedFirst, lost, strayFiles(directory));
    return lost == 0;
}

// A save in a child whose file size limit cuts the write short: the message
// is the write error, the old file stays, and the next save succeeds.
bool sizeLimitTrials(const QTemporaryDir& home) {
    const QString directory = home.filePath(QStringLiteral("Varendal"));
    const QString path = results::resultsFilePath(directory);
    const QByteArray expected("Erreur d'écriture dans le flux");
    bool allGood = true;
    // Limits relative to the file as it stands: none of the new file fits,
    // one byte, a page, half, all but the new line, and room for it all.
    struct Limit {
        rlim_t bytes;
        double shareOfFile;
    };
    for (const Limit cap :
         {Limit{0, 0}, Limit{1, 0}, Limit{4096, 0}, Limit{0, 0.5}, Limit{0, 1}, Limit{0, 2}}) {
        const QByteArray before = readFile(path);
        const rlim_t limit = cap.bytes + static_cast<rlim_t>(cap.shareOfFile * before.size());
        int report[2];
        if (pipe(report) != 0) {
            return false;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(report[0]);
            signal(SIGXFSZ, SIG_IGN);
            const rlimit fileSize{limit, limit};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            QByteArray message;
            try {
                append(directory, QStringLiteral("limited"));
            } catch (const platform::FileError& error) {
                message = error.what();
            }
            if (write(report[1], message.constData(), message.size()) != message.size()) {
                _exit(3);
            }
            _exit(0);
        }
        close(report[1]);
        QByteArray message;
        char buffer[256];
        for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) {
            message.append(buffer, n);
        }
        close(report[0]);
        waitpid(child, nullptr, 0);
        const QByteArray after = readFile(path);
        const bool fits = limit >= rlim_t(before.size() + 9);
        const bool good = fits ? message.isEmpty() && after == before + "limited\r\n"
                               : message == expected && after == before;
        append(directory, QStringLiteral("next"));
        const bool nextGood = readFile(path) == after + "next\r\n";
        std::printf("| file size limit %llu bytes (file %lld) | message \"%s\" | old lines %s, "
                    "%s | next save %s, stray files %d |\n",
                    static_cast<unsigned long long>(limit), static_cast<long long>(before.size()),
                    message.constData(), after.startsWith(before) ? "kept" : "LOST",
                    good ? "as expected" : "UNEXPECTED", nextGood ? "ok" : "FAILED",
                    strayFiles(directory));
        allGood = allGood && good && nextGood;
    }
    return allGood;
}

struct OddFile {
    const char* name;
    QList<QByteArray> lines;
    QByteArray ending; // what ends each line in the file as found
};

QByteArray withEnds(const QList<QByteArray>& lines, const QByteArray& ending) {
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes += line + ending;
    }
    return bytes;
}

// Files of odd bytes and line ends: after a save every line comes back byte
// for byte, each ended by CR LF, with the new line last.
bool oddFileTrials(const QTemporaryDir& home) {
    const QByteArray nul("\0", 1);
    QByteArray longLine(10 * 1024 * 1024, Qt::Uninitialized);
    std::mt19937 random(7);
    for (char& byte : longLine) {
        do {
            byte = static_cast<char>(random() & 0xFF);
        } while (byte == '\r' || byte == '\n');
    }
    const QList<QByteArray> usual{"R\xE9sultat des tests", "ligne un", "ligne deux"};
    const std::vector<OddFile> files{
        {"NUL byte", {"avant" + nul + "apr\xE8s", nul, "ligne suivante"}, "\r\n"},
        {"LF-only ends", usual, "\n"},
        {"CR-only ends", usual, "\r"},
        {"bytes 0x81 0x8D 0x8F 0x90 0x9D", {"\x81\x8D\x8F\x90\x9D", "a\x90z", "fin"}, "\r\n"},
        {"10 MB line", {"avant", longLine, "apr\xE8s"}, "\r\n"},
    };
    bool allGood = true;
    int index = 0;
    for (const OddFile& file : files) {
        const QString directory = home.filePath(QStringLiteral("odd%1").arg(index++));
        QDir().mkpath(directory);
        const QString path = results::resultsFilePath(directory);
        writeFile(path, withEnds(file.lines, file.ending));
        append(directory, QStringLiteral("nouvelle"));
        const bool good = readFile(path) == withEnds(file.lines, "\r\n") + "nouvelle\r\n";
        std::printf("| %s | %lld lines kept intact | %s |\n", file.name,
                    static_cast<long long>(file.lines.size()), good ? "ok" : "CHANGED");
        allGood = allGood && good;
    }
    return allGood;
}

} // namespace

int main() {
    QTemporaryDir home;
    if (!home.isValid()) {
        return 2;
    }
    std::printf("| trial | tried | outcome | loss | notes |\n|---|---|---|---|---|\n");
    const bool killsGood = killTrials(home);
    const bool limitsGood = sizeLimitTrials(home);
    const bool oddGood = oddFileTrials(home);
    return killsGood && limitsGood && oddGood ? 0 : 1;
}
