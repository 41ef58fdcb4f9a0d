// Fault trials of the results file: saves killed at random moments, writes
// cut short by a file size limit, files of odd bytes and line ends, two
// processes saving at the same moment, and a lock another copy keeps. Prints
// what it tried and found; fails when an earlier line was lost or changed.
#include "platform/files/FileLock.h"
#include "platform/files/TextFile.h"
#include "results/ResultsFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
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

// Entries of the results directory other than the results file and its lock file.
int strayFiles(const QString& directory) {
    QStringList entries =
        QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.removeAll(QFileInfo(results::resultsFilePath(directory)).fileName());
    entries.removeAll(QFileInfo(results::resultsLockPath(directory)).fileName());
    return static_cast<int>(entries.size());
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
    // Copies that killed saves left are removed by a later save once they
    // are a minute old.
    const int strayAfterKills = strayFiles(directory);
    const QDateTime twoMinutesAgo = QDateTime::currentDateTime().addSecs(-120);
    for (const QString& name : QDir(directory).entryList(QDir::Files | QDir::Hidden)) {
        QFile copy(QDir(directory).filePath(name));
        if (copy.open(QIODevice::ReadWrite)) {
            copy.setFileTime(twoMinutesAgo, QFileDevice::FileModificationTime);
        }
    }
    append(directory, seriesLine(-2));
    const int strayAfterNextSave = strayFiles(directory);
    std::printf("| killed saves (%d lines, one save %.1f ms) | %d trials | old file kept %d, new "
                "file whole %d (save finished before the kill %d) | lost %d | stray files %d, "
                "none of them a minute old; after they aged 2 min, one save left %d |\n",
                SeriesLinesInBigFile, saveMicroseconds / 1000.0, KillTrials, oldKept, newWhole,
                finishedFirst, lost, strayAfterKills, strayAfterNextSave);
    return lost == 0 && strayAfterNextSave == 0;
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

// Reads all a child wrote into a pipe, then closes it.
QByteArray readAllFrom(int descriptor) {
    QByteArray bytes;
    char buffer[256];
    for (ssize_t n; (n = read(descriptor, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, n);
    }
    close(descriptor);
    return bytes;
}

// Two processes end a series at the same moment, again and again: each adds
// its line through the real save, released together by the close of one
// pipe. Every line of every round must be in the file, the earlier ones kept.
bool twoWriterTrials(const QTemporaryDir& home) {
    const QString directory = home.filePath(QStringLiteral("two-writers"));
    QDir().mkpath(directory);
    const QString path = results::resultsFilePath(directory);
    QByteArray content("R\xE9sultat des tests\r\n");
    for (int n = 0; n < SeriesLinesInBigFile; ++n) {
        content += seriesLine(n).toLatin1() + "\r\n";
    }
    writeFile(path, content);

    constexpr int Rounds = 50;
    int linesKept = 0, linesLost = 0, failedSaves = 0, roundsOverlapping = 0;
    double widestStartGapMs = 0;
    for (int round = 0; round < Rounds; ++round) {
        const QByteArray before = readFile(path);
        int go[2];
        if (pipe(go) != 0) {
            return false;
        }
        std::array<pid_t, 2> children{};
        std::array<int, 2> reports{};
        std::array<QByteArray, 2> lines;
        for (int writer = 0; writer < 2; ++writer) {
            lines[writer] = QStringLiteral("manche %1 copie %2").arg(round).arg(writer).toLatin1();
            int report[2];
            if (pipe(report) != 0) {
                return false;
            }
            children[writer] = fork();
            if (children[writer] == 0) {
                close(go[1]);
                close(report[0]);
                char byte;
                while (read(go[0], &byte, 1) > 0) {
                }
                // Start and end of the save on the system-wide monotonic clock.
                const auto startNs = Clock::now().time_since_epoch().count();
                const char* outcome = "ok";
                try {
                    append(directory, QString::fromLatin1(lines[writer]));
                } catch (const platform::FileError&) {
                    outcome = "failed";
                }
                const auto endNs = Clock::now().time_since_epoch().count();
                const QByteArray text = QByteArray::number(static_cast<qint64>(startNs)) + ' ' +
                                        QByteArray::number(static_cast<qint64>(endNs)) + ' ' +
                                        outcome;
                if (write(report[1], text.constData(), text.size()) != text.size()) {
                    _exit(3);
                }
                _exit(0);
            }
            close(report[1]);
            reports[writer] = report[0];
        }
        close(go[0]);
        close(go[1]); // both children start now
        std::array<QList<QByteArray>, 2> outcomes;
        for (int writer = 0; writer < 2; ++writer) {
            outcomes[writer] = readAllFrom(reports[writer]).split(' ');
            waitpid(children[writer], nullptr, 0);
        }
        if (outcomes[0].size() != 3 || outcomes[1].size() != 3) {
            return false;
        }
        const double start0 = outcomes[0][0].toDouble(), end0 = outcomes[0][1].toDouble();
        const double start1 = outcomes[1][0].toDouble(), end1 = outcomes[1][1].toDouble();
        widestStartGapMs = std::max(widestStartGapMs, std::abs(start0 - start1) / 1e6);
        // The saves overlapped when each began before the other ended.
        if (start0 < end1 && start1 < end0) {
            ++roundsOverlapping;
        }
        const QByteArray after = readFile(path);
        if (!after.startsWith(before)) {
            ++linesLost;
        }
        for (int writer = 0; writer < 2; ++writer) {
            if (outcomes[writer][2] != "ok") {
                ++failedSaves;
            }
            if (after.contains("\r\n" + lines[writer] + "\r\n")) {
                ++linesKept;
            } else {
                ++linesLost;
            }
        }
    }
    std::printf("| two copies saving at once (%d lines) | %d rounds, starts at most %.2f ms "
                "apart, %d rounds with both saves under way together | lines kept %d of %d, "
                "failed saves %d | lost %d | stray files %d |\n",
                SeriesLinesInBigFile, Rounds, widestStartGapMs, roundsOverlapping, linesKept,
                2 * Rounds, failedSaves, linesLost, strayFiles(directory));
    return linesLost == 0 && failedSaves == 0 && linesKept == 2 * Rounds;
}

// A lock that another copy keeps: the save gives up after about 10 s with the
// open message and leaves the file alone; once the lock is free it saves.
bool heldLockTrial(const QTemporaryDir& home) {
    const QString directory = home.filePath(QStringLiteral("two-writers"));
    const QString path = results::resultsFilePath(directory);
    const QByteArray before = readFile(path);
    QString message;
    double waitedSeconds = 0;
    {
        const platform::FileLock other(results::resultsLockPath(directory),
                                       std::chrono::milliseconds(0));
        if (other.outcome() != platform::FileLock::Outcome::Held) {
            return false;
        }
        const Clock::time_point start = Clock::now();
        try {
            append(directory, QStringLiteral("attend"));
        } catch (const platform::FileError& error) {
            message = QString::fromUtf8(error.what());
        }
        waitedSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    const bool unchanged = readFile(path) == before;
    append(directory, QStringLiteral("ensuite"));
    const bool nextSaved = readFile(path) == before + "ensuite\r\n";
    const bool good = message == QStringLiteral("Ne peut ouvrir le fichier ") + path &&
                      waitedSeconds >= 9.5 && waitedSeconds < 15 && unchanged && nextSaved;
    std::printf("| lock held by another copy | 1 save | gave up after %.2f s with \"%s\", file "
                "%s | next save %s | %s |\n",
                waitedSeconds, message.toUtf8().constData(), unchanged ? "unchanged" : "CHANGED",
                nextSaved ? "ok" : "FAILED", good ? "as expected" : "UNEXPECTED");
    return good;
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
    const bool twoWritersGood = twoWriterTrials(home);
    const bool heldLockGood = heldLockTrial(home);
    return killsGood && limitsGood && oddGood && twoWritersGood && heldLockGood ? 0 : 1;
}
