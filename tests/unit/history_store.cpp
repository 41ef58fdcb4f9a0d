// The answer store's file: what a record and a series' end leave in it, the
// schema's version and its upgrade, files that are damaged or of another
// kind, another copy holding the file, two copies writing at once, and a
// program killed while it records.
#include "ChildProcess.h"
#include "HistoryFixture.h"
#include "history/AnswerDatabase.h"
#include "history/Schema.h"
#include "history/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using history::AnswerDatabase;
using history::Connection;
using history::Statement;

class HistoryStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString path() const { return folder.filePath(QStringLiteral("donnees/historique.sqlite")); }

    // The rows of a query with integer columns, each as one vector.
    std::vector<std::vector<std::int64_t>> rows(const char* sql) const {
        Connection connection(path(), Connection::Access::ReadOnly);
        Statement select(connection.handle(), sql);
        std::vector<std::vector<std::int64_t>> result;
        const int columns = select.columnCount();
        while (select.step()) {
            std::vector<std::int64_t> row;
            for (int column = 0; column < columns; ++column) {
                row.push_back(select.isNull(column) ? -1 : select.integer(column));
            }
            result.push_back(row);
        }
        return result;
    }
    std::int64_t answerCount() const { return rows("SELECT COUNT(*) FROM answer")[0][0]; }
    // The files of the store's folder whose names begin with prefix.
    QStringList filesStartingWith(const QString& prefix) const {
        return QDir(QFileInfo(path()).path())
            .entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::System, QDir::Name);
    }

    QTemporaryDir folder;
};

TEST_F(HistoryStore, KeepsEveryFieldOfAnAnswerAndItsSeries) {
    {
        AnswerDatabase store(path());
        history::AnswerRecord wrong = fixtureAnswer(7, FixtureToday, 5, 4, 9, true, 3);
        wrong.replays = 2;
        wrong.tonic = 71;
        wrong.level = 3;
        wrong.instrument = 73;
        wrong.targeted = true;
        store.record(wrong);
        store.record(fixtureAnswer(7, FixtureToday, 9, 4, history::GaveUp, false, 6));
        store.endSeries({7, 1'800'000'000'000, true});
        // The end of a series this store never saw changes nothing.
        store.endSeries({8, 1'800'000'000'001, false});
    }
    const std::int64_t start =
        QDateTime(FixtureToday, QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    EXPECT_EQ(rows("SELECT id, started_utc_ms, ended_utc_ms, level, logged, targeted FROM series"),
              (std::vector<std::vector<std::int64_t>>{{1, start, 1'800'000'000'000, 3, 1, 1}}));
    EXPECT_EQ(rows("SELECT series_id, answered_utc_ms, local_date, level, asked, tonic, answered, "
                   "first_answer, think_seconds, replays, instrument FROM answer ORDER BY id"),
              (std::vector<std::vector<std::int64_t>>{
                  {1, start + 5'000, 20261217, 3, 4, 71, 9, 1, 3, 2, 73},
                  {1, start + 9'000, 20261217, 5, 4, 60, -1, 0, 6, 0, 0}}));
    Connection connection(path(), Connection::Access::ReadOnly);
    Statement mode(connection.handle(), "PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.text(0), QStringLiteral("wal"));
}

TEST_F(HistoryStore, AFileOfTheFirstVersionIsOpenedWithItsAnswers) {
    writeFirstVersionStore(path());
    {
        AnswerDatabase store(path());
        store.record(fixtureAnswer(1, FixtureToday, 1, 2, 2, true));
    }
    // The earlier answer and series were played on the piano, in no targeted practice.
    EXPECT_EQ(rows("SELECT id, instrument FROM answer ORDER BY id"),
              (std::vector<std::vector<std::int64_t>>{{1, 0}, {2, 0}}));
    EXPECT_EQ(rows("SELECT id, targeted FROM series ORDER BY id"),
              (std::vector<std::vector<std::int64_t>>{{1, 0}, {2, 0}}));
    Connection connection(path(), Connection::Access::ReadOnly);
    EXPECT_EQ(history::schemaVersion(connection), history::SchemaVersion);
}

// What the mastery rule and the targeted draw read: each question's first
// answer, in the order the questions were asked, across series and runs.
TEST_F(HistoryStore, FirstAnswersComeInTheOrderTheQuestionsWereAsked) {
    writeFixtureStore(path());
    AnswerDatabase store(path());
    history::AnswerRecord replayed = fixtureAnswer(4, FixtureToday, 30, 7, 8, true, 6.5);
    replayed.level = 2;
    replayed.replays = 3;
    store.record(replayed);
    store.record(fixtureAnswer(4, FixtureToday, 31, 7, 7, false));
    using Outcome = quiz::QuestionOutcome;
    std::vector<Outcome> expected{{5, 1, 1, 0, 3}, {5, 2, 3, 0, 4}};
    for (const int wrong : {6, 6, 7, 6, 6}) {
        expected.push_back({5, 5, wrong, 0, 2});
    }
    expected.insert(
        expected.end(),
        {{5, 5, 5, 0, 1}, {5, 2, history::GaveUp, 0, 9}, {5, 1, 1, 0, 2}, {2, 7, 8, 3, 6.5}});
    EXPECT_EQ(store.firstAnswers(), expected);
}

TEST_F(HistoryStore, AFileOfALaterVersionIsLeftAsItIs) {
    QDir().mkpath(QFileInfo(path()).path());
    {
        Connection connection(path(), Connection::Access::Create);
        connection.execute("CREATE TABLE future (x); PRAGMA user_version = 99;");
    }
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    try {
        AnswerDatabase store(path());
        FAIL() << "a later version was opened";
    } catch (const history::StoreFailure& failure) {
        EXPECT_TRUE(QString::fromUtf8(failure.what()).contains(QStringLiteral("plus récente")))
            << failure.what();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(filesStartingWith(QStringLiteral("historique.sqlite.endommagé")), QStringList());
}

// A file that is no database, or a database whose pages are damaged: set
// aside with its bytes, and a new store started that records.
TEST_F(HistoryStore, ADamagedFileIsSetAsideAndANewOneStarted) {
    const auto damaged = [this] {
        writeFixtureStore(path());
        // Past the header, the pages of the tables are overwritten.
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(200);
        file.write(QByteArray(3000, '\xA5'));
    };
    const auto notADatabase = [this] {
        QDir().mkpath(QFileInfo(path()).path());
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("Liste des courses : pain, lait\n").repeated(100));
    };
    for (const auto& [name, make] :
         {std::pair{"damaged pages", std::function<void()>(damaged)},
          std::pair{"no database", std::function<void()>(notADatabase)}}) {
        SCOPED_TRACE(name);
        QDir(QFileInfo(path()).path()).removeRecursively();
        make();
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        {
            AnswerDatabase store(path());
            store.record(fixtureAnswer(1, FixtureToday, 1, 2, 2, true));
        }
        EXPECT_EQ(answerCount(), 1);
        const QStringList aside = filesStartingWith(QStringLiteral("historique.sqlite.endommagé-"));
        ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
        QFile kept(QFileInfo(path()).dir().filePath(aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
    }
}

TEST_F(HistoryStore, AFileOfAnotherKindOrNoFolderIsReportedAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<void()> make;
        QString reason;
    };
    const QString folderPath = QFileInfo(path()).path();
    const Case cases[] = {
        {"directory", [&] { QDir().mkpath(path()); }, QStringLiteral("pas un fichier ordinaire")},
        {"fifo",
         [&] {
             QDir().mkpath(folderPath);
             ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
         },
         QStringLiteral("pas un fichier ordinaire")},
        // The data folder's place is taken by a file: it cannot be made.
        {"no folder",
         [&] {
             QFile file(folderPath);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         QStringLiteral("ne peut être créé")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folderPath);
        QDir(folderPath).removeRecursively();
        c.make();
        try {
            AnswerDatabase store(path());
            ADD_FAILURE() << "opened";
        } catch (const history::StoreFailure& failure) {
            EXPECT_TRUE(QString::fromUtf8(failure.what()).contains(c.reason)) << failure.what();
        }
        EXPECT_EQ(filesStartingWith(QStringLiteral("historique.sqlite.")), QStringList());
    }
}

TEST_F(HistoryStore, AnotherCopyHoldingTheFileTooLongFailsTheWriteAlone) {
    AnswerDatabase store(path());
    store.record(fixtureAnswer(1, FixtureToday, 1, 2, 2, true));
    Connection other(path(), Connection::Access::ReadWrite);
    sqlite3_busy_timeout(other.handle(), 0);
    other.execute("BEGIN IMMEDIATE");
    try {
        store.record(fixtureAnswer(1, FixtureToday, 2, 3, 3, true));
        ADD_FAILURE() << "written while another copy held the file";
    } catch (const history::StoreFailure& failure) {
        EXPECT_TRUE(QString::fromUtf8(failure.what()).contains(QStringLiteral("autre copie")))
            << failure.what();
        EXPECT_TRUE(failure.busy());
    }
    other.execute("COMMIT");
    // Once the other copy lets go, the next answer is written.
    store.record(fixtureAnswer(1, FixtureToday, 3, 4, 4, true));
    EXPECT_EQ(answerCount(), 2);
}

// Records count answers of series, reporting the number written after each
// commit when asked to.
void recordAnswers(const QString& path, history::SeriesNumber series, int count, int reports,
                   bool report) {
    try {
        AnswerDatabase store(path);
        for (int i = 0; i < count; ++i) {
            store.record(fixtureAnswer(series, FixtureToday, i, 1 + i % 16, 1 + i % 16, true));
            const int written = i + 1;
            if (report && ::write(reports, &written, sizeof written) != sizeof written) {
                ::_exit(3);
            }
        }
    } catch (const history::StoreFailure&) {
        ::_exit(2);
    }
}

TEST_F(HistoryStore, TwoCopiesRecordingAtOnceLoseNothing) {
    { AnswerDatabase store(path()); }
    constexpr int Each = 300;
    std::vector<Child> copies;
    for (int copy = 1; copy <= 2; ++copy) {
        copies.push_back(
            startChild([&](int reports) { recordAnswers(path(), copy, Each, reports, false); }));
        ASSERT_GT(copies.back().pid, 0);
    }
    for (Child& copy : copies) {
        EXPECT_TRUE(exitedWell(copy.wait()));
    }
    EXPECT_EQ(answerCount(), 2 * Each);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM series")[0][0], 2);
}

// A disk that fills up, as a copy of the program whose files may not grow past
// 256 KiB sees it: the write that does not fit fails with a reason, and every
// answer written before stays readable.
TEST_F(HistoryStore, AFullDiskFailsTheWriteAndKeepsTheAnswersBefore) {
    { AnswerDatabase store(path()); }
    Child copy = startChild([this](int reports) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256 * 1024, 256 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int written = 0;
        try {
            AnswerDatabase store(path());
            for (;; ++written) {
                store.record(fixtureAnswer(1, FixtureToday, written, 1, 1, true));
            }
        } catch (const history::StoreFailure& failure) {
            const std::string reason = failure.what();
            if (::write(reports, &written, sizeof written) != sizeof written ||
                ::write(reports, reason.data(), reason.size()) < 0) {
                ::_exit(3);
            }
        }
    });
    ASSERT_GT(copy.pid, 0);
    int written = 0;
    ASSERT_EQ(::read(copy.reports, &written, sizeof written), ssize_t(sizeof written));
    std::string reason(200, '\0');
    reason.resize(std::max<ssize_t>(0, ::read(copy.reports, reason.data(), reason.size())));
    EXPECT_TRUE(exitedWell(copy.wait()));
    EXPECT_GT(written, 10);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(answerCount(), written) << reason;
}

TEST_F(HistoryStore, AProgramKilledWhileRecordingLeavesEveryAnswerItRecorded) {
    { AnswerDatabase store(path()); }
    Child copy =
        startChild([this](int reports) { recordAnswers(path(), 1, 1'000'000, reports, true); });
    ASSERT_GT(copy.pid, 0);
    int written = 0;
    while (written < 200 && ::read(copy.reports, &written, sizeof written) == sizeof written) {
    }
    ::kill(copy.pid, SIGKILL);
    // Answers reported after the last one read were recorded too.
    int later = 0;
    while (::read(copy.reports, &later, sizeof later) == sizeof later) {
        written = later;
    }
    const int status = copy.wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(written, 200);

    const std::int64_t count = answerCount();
    EXPECT_GE(count, written);
    EXPECT_LE(count, written + 1); // the one committed as the kill came
    Connection connection(path(), Connection::Access::ReadOnly);
    Statement check(connection.handle(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.text(0), QStringLiteral("ok"));
}

} // namespace
