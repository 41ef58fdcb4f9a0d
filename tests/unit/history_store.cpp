// The answer store's file: what a record and a series' end leave in it, the
// schema's version and its upgrade, files that are damaged or of another
// kind, another copy holding the file, two copies writing at once, and a
// program killed while it records.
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
        store.record(wrong);
        store.record(fixtureAnswer(7, FixtureToday, 9, 4, history::GaveUp, false, 6));
        store.endSeries({7, 1'800'000'000'000, true});
        // The end of a series this store never saw changes nothing.
        store.endSeries({8, 1'800'000'000'001, false});
    }
    const std::int64_t start =
        QDateTime(FixtureToday, QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    EXPECT_EQ(rows("SELECT id, started_utc_ms, ended_utc_ms, level, logged FROM series"),
              (std::vector<std::vector<std::int64_t>>{{1, start, 1'800'000'000'000, 3, 1}}));
    EXPECT_EQ(rows("SELECT series_id, answered_utc_ms, local_date, level, asked, tonic, answered, "
                   "first_answer, think_seconds, replays FROM answer ORDER BY id"),
              (std::vector<std::vector<std::int64_t>>{
                  {1, start + 5'000, 20261217, 3, 4, 71, 9, 1, 3, 2},
                  {1, start + 9'000, 20261217, 5, 4, 60, -1, 0, 6, 0}}));
    Connection connection(path(), Connection::Access::ReadOnly);
    Statement mode(connection.handle(), "PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.text(0), QStringLiteral("wal"));
}

TEST_F(HistoryStore, AFileOfTheFirstVersionIsOpenedWithItsAnswers) {
    // The first version's tables, as a copy of the program that made them left them.
    QDir().mkpath(QFileInfo(path()).path());
    {
        Connection connection(path(), Connection::Access::Create);
        connection.execute(R"sql(
            CREATE TABLE series (id INTEGER PRIMARY KEY, started_utc_ms INTEGER NOT NULL,
                ended_utc_ms INTEGER, level INTEGER NOT NULL, logged INTEGER NOT NULL DEFAULT 0);
            CREATE TABLE answer (id INTEGER PRIMARY KEY,
                series_id INTEGER NOT NULL REFERENCES series(id),
                answered_utc_ms INTEGER NOT NULL, local_date INTEGER NOT NULL,
                level INTEGER NOT NULL, asked INTEGER NOT NULL CHECK (asked BETWEEN 1 AND 16),
                tonic INTEGER NOT NULL, answered INTEGER CHECK (answered BETWEEN 1 AND 16),
                first_answer INTEGER NOT NULL, think_seconds REAL NOT NULL,
                replays INTEGER NOT NULL);
            CREATE INDEX answer_by_kind ON answer (asked, answered, first_answer, think_seconds);
            CREATE INDEX answer_by_date ON answer (local_date);
            CREATE INDEX answer_by_series ON answer (series_id);
            INSERT INTO series VALUES (1, 0, 1, 5, 1);
            INSERT INTO answer VALUES (1, 1, 0, 20261201, 5, 3, 60, 3, 1, 4, 0);
            PRAGMA user_version = 1;)sql");
    }
    {
        AnswerDatabase store(path());
        store.record(fixtureAnswer(1, FixtureToday, 1, 2, 2, true));
    }
    EXPECT_EQ(answerCount(), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM series")[0][0], 2);
    Connection connection(path(), Connection::Access::ReadOnly);
    EXPECT_EQ(history::schemaVersion(connection), history::SchemaVersion);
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
    }
    other.execute("COMMIT");
    // Once the other copy lets go, the next answer is written.
    store.record(fixtureAnswer(1, FixtureToday, 3, 4, 4, true));
    EXPECT_EQ(answerCount(), 2);
}

// A copy of the program: a child process that runs body with the write end of
// a pipe, whose read end the parent keeps to hear how far it got.
struct Child {
    pid_t pid = -1;
    int reports = -1;

    // Waits for the child's end; its status as waitpid gives it.
    int wait() {
        ::close(reports);
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid ? status : -1;
    }
};

Child startChild(const std::function<void(int reports)>& body) {
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        body(ends[1]);
        ::_exit(0);
    }
    ::close(ends[1]);
    return {pid, ends[0]};
}

bool exitedWell(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
