// Two copies of the program meeting at their first answer: on a damaged store
// one sets it aside and the other opens the new store the first begins, on no
// store one makes it while the other waits; each records every answer of its
// run. Real processes started at the same moment, many times over. And the
// name a damaged file is set aside under is always one of its own.
#include "ChildProcess.h"
#include "HistoryFixture.h"
#include "history/AnswerRecorder.h"
#include "history/SetAside.h"
#include "history/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using history::Connection;

class TwoCopies : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString path() const { return folder.filePath(QStringLiteral("donnees/historique.sqlite")); }
    QString folderPath() const { return QFileInfo(path()).path(); }
    QStringList setAside() const {
        return QDir(folderPath())
            .entryList({QStringLiteral("historique.sqlite.endommagé-*")}, QDir::Files, QDir::Name);
    }
    // Scale asked (the copy's number), answers and whether ended, by series.
    std::vector<std::vector<std::int64_t>> answersPerCopy() const {
        std::vector<std::vector<std::int64_t>> rows;
        try {
            Connection connection(path(), Connection::Access::ReadOnly);
            history::Statement perCopy(
                connection.handle(),
                "SELECT a.asked, COUNT(*), s.ended_utc_ms IS NOT NULL FROM answer a "
                "JOIN series s ON s.id = a.series_id GROUP BY a.series_id ORDER BY a.asked");
            while (perCopy.step()) {
                rows.push_back({perCopy.integer(0), perCopy.integer(1), perCopy.integer(2)});
            }
        } catch (const history::StoreFailure& failure) {
            ADD_FAILURE() << "the store cannot be read: " << failure.what();
        }
        return rows;
    }
    static QByteArray bytesOf(const QString& file) {
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }
    static void write(const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QTemporaryDir folder;
};

TEST_F(TwoCopies, MeetingAtTheirFirstAnswerBothRecordEverything) {
    constexpr int Rounds = 40;
    constexpr int Answers = 4;
    const QByteArray damagedBytes = QByteArray("pas une base de données\n").repeated(200);
    struct Case {
        const char* name;
        bool damaged;
    };
    for (const Case& c : {Case{"a damaged store", true}, Case{"no store", false}}) {
        for (int round = 0; round < Rounds; ++round) {
            SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
            QDir(folderPath()).removeRecursively();
            if (c.damaged) {
                QDir().mkpath(folderPath());
                write(path(), damagedBytes);
            }
            Gate start;
            std::vector<Child> copies;
            for (int copy = 1; copy <= 2; ++copy) {
                copies.push_back(startChild([&, copy](int) {
                    start.wait();
                    history::AnswerRecorder recorder(databaseOpener(), path());
                    for (int n = 0; n < Answers; ++n) {
                        recorder.record(fixtureAnswer(copy, FixtureToday, n, copy, copy, true));
                    }
                    recorder.endSeries({copy, 1'800'000'000'000, true});
                }));
                ASSERT_GT(copies.back().pid, 0);
            }
            start.open();
            for (Child& copy : copies) {
                EXPECT_TRUE(exitedWell(copy.wait()));
            }
            // Each copy's answers, under a series of its own, ended.
            EXPECT_EQ(answersPerCopy(),
                      (std::vector<std::vector<std::int64_t>>{{1, Answers, 1}, {2, Answers, 1}}));
            const QStringList aside = setAside();
            if (c.damaged) {
                ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
                EXPECT_EQ(bytesOf(QDir(folderPath()).filePath(aside[0])), damagedBytes);
            } else {
                EXPECT_EQ(aside, QStringList());
            }
        }
    }
}

// Earlier set-aside files of the same second keep their names and bytes; a
// file another copy has already set aside is not moved again.
TEST_F(TwoCopies, ADamagedFileIsSetAsideUnderANameOfItsOwn) {
    const QDateTime moment(FixtureToday, QTime(10, 0, 5));
    const QString base = path() + QStringLiteral(".endommagé-2026-12-17-100005");
    QDir().mkpath(folderPath());
    struct Case {
        const char* name;
        QStringList taken;
        QString expected;
    };
    const Case cases[] = {
        {"a free name", {}, base},
        {"the second's name taken", {base}, base + QStringLiteral("-2")},
        {"its log's name taken", {base + QStringLiteral("-wal")}, base + QStringLiteral("-2")},
        {"its index's name taken", {base + QStringLiteral("-shm")}, base + QStringLiteral("-2")},
        {"two names taken", {base, base + QStringLiteral("-2")}, base + QStringLiteral("-3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : setAside()) {
            QFile::remove(QDir(folderPath()).filePath(name));
        }
        for (const QString& taken : c.taken) {
            write(taken, taken.toUtf8());
        }
        write(path(), "endommagé");
        write(path() + QStringLiteral("-wal"), "journal");
        write(path() + QStringLiteral("-shm"), "index");
        const auto damaged = history::fileIdentity(path());
        ASSERT_TRUE(damaged);
        EXPECT_EQ(history::setDamagedFileAside(path(), *damaged, moment), c.expected);
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_EQ(bytesOf(c.expected), "endommagé");
        EXPECT_EQ(bytesOf(c.expected + QStringLiteral("-wal")), "journal");
        EXPECT_EQ(bytesOf(c.expected + QStringLiteral("-shm")), "index");
        for (const QString& taken : c.taken) {
            EXPECT_EQ(bytesOf(taken), taken.toUtf8());
        }
        // Another copy that found the same file damaged leaves the new
        // store, its log and its index.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            write(path() + QLatin1String(suffix), "nouveau");
        }
        EXPECT_EQ(history::setDamagedFileAside(path(), *damaged, moment), QString());
        for (const char* suffix : {"", "-wal", "-shm"}) {
            EXPECT_EQ(bytesOf(path() + QLatin1String(suffix)), "nouveau") << suffix;
        }
    }
}

} // namespace
