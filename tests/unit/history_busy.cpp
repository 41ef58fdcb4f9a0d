// The answer recorder on a store that another program holds busy: the answers
// wait in memory and are written, in order, once it lets go; those that wait
// longer than the limit, or are still waiting when the program ends, are
// dropped with one line on stderr that says how many. The other program is a
// real process holding SQLite's write lock.
#include "ChildProcess.h"
#include "HistoryFixture.h"
#include "history/AnswerDatabase.h"
#include "history/AnswerRecorder.h"
#include "history/Sqlite.h"

#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

using history::AnswerRecorder;
using history::Connection;
using namespace std::chrono_literals;

// Another program holding the store's write lock while this lives, as
// `sqlite3` does after BEGIN EXCLUSIVE; it lets go and ends on destruction.
class LockHolder {
public:
    explicit LockHolder(const QString& path) {
        child_ = startChild([this, path](int reports) {
            Connection other(path, Connection::Access::ReadWrite);
            other.execute("BEGIN EXCLUSIVE");
            const char held = 1;
            if (::write(reports, &held, 1) != 1) {
                ::_exit(3);
            }
            gate_.wait();
            other.execute("COMMIT");
        });
        char held = 0;
        held_ = child_.pid > 0 && ::read(child_.reports, &held, 1) == 1;
    }
    ~LockHolder() {
        gate_.open();
        child_.wait();
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return held_; }

private:
    Gate gate_;
    Child child_;
    bool held_ = false;
};

class RecorderOnABusyStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString path() const { return folder.filePath(QStringLiteral("historique.sqlite")); }
    std::int64_t answerCount() const {
        Connection connection(path(), Connection::Access::ReadOnly);
        history::Statement count(connection.handle(), "SELECT COUNT(*) FROM answer");
        return count.step() ? count.integer(0) : -1;
    }
    // A store from an earlier run, with one answer: answer(0).
    void startFromAnEarlierRun() const {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile::remove(path() + QLatin1String(suffix));
        }
        history::AnswerDatabase(path()).record(answer(0));
    }
    // The n-th answer of a run, each a question's first.
    static history::AnswerRecord answer(int n) {
        return fixtureAnswer(1, FixtureToday, n, 1 + n % 16, 1 + n % 16, true);
    }

    QTemporaryDir folder;
};

TEST_F(RecorderOnABusyStore, AnswersGivenWhileItIsHeldAreWrittenInOrderOnceItIsFree) {
    struct Case {
        const char* name;
        // Answers written before the other program takes the store.
        int before;
    };
    for (const Case& c :
         {Case{"held at the run's first answer", 0}, Case{"held later in the run", 2}}) {
        SCOPED_TRACE(c.name);
        startFromAnEarlierRun();

        testing::internal::CaptureStderr();
        // What the hook saw: each answer, and how many first answers the store held then.
        std::mutex seenMutex;
        std::vector<std::pair<std::int64_t, std::size_t>> seen;
        int given = 0;
        std::optional<LockHolder> other;
        {
            // The program makes its recorder, which opens the store, at the run's first answer.
            if (c.before == 0) {
                other.emplace(path());
            }
            AnswerRecorder recorder(databaseOpener(), path());
            recorder.setAnswerWritten(
                [&](history::AnswerStore& store, const history::AnswerRecord& written) {
                    const std::size_t firsts = store.firstAnswers().size();
                    const std::lock_guard lock(seenMutex);
                    seen.emplace_back(written.answeredUtcMs, firsts);
                });
            for (; given < c.before; ++given) {
                recorder.record(answer(given + 1));
            }
            recorder.waitUntilWritten();
            if (!other) {
                other.emplace(path());
            }
            ASSERT_TRUE(other->held());
            for (int i = 0; i < 3; ++i, ++given) {
                recorder.record(answer(given + 1));
            }
            recorder.endSeries({1, 1'800'000'000'000, true});
            // The writer meets the lock (each try waits 2 s inside SQLite)
            // and keeps the answers meanwhile.
            std::this_thread::sleep_for(3s);
            EXPECT_EQ(answerCount(), 1 + c.before);
            other.reset();
            recorder.record(answer(++given));
            recorder.waitUntilWritten();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(answerCount(), 1 + given);
        std::vector<std::pair<std::int64_t, std::size_t>> expected;
        for (int n = 1; n <= given; ++n) {
            expected.emplace_back(answer(n).answeredUtcMs, std::size_t(1 + n));
        }
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(RecorderOnABusyStore, AnswersWaitingLongerThanTheLimitAreDroppedAndCounted) {
    struct Case {
        const char* name;
        std::chrono::milliseconds limit;
        int waiting;
        const char* line;
    };
    const Case cases[] = {
        {"held past the limit", 1s, 3,
         "ne peut être écrit : un autre programme le tient occupé depuis plus de 1 s ; "
         "3 réponses ne sont pas enregistrées."},
        {"held past the program's end", AnswerRecorder::BusyLimit, 1,
         "ne peut être écrit : un autre programme le tient encore occupé à la fin du "
         "programme ; 1 réponse n'est pas enregistrée."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startFromAnEarlierRun();

        testing::internal::CaptureStderr();
        std::optional<LockHolder> other;
        {
            other.emplace(path());
            ASSERT_TRUE(other->held());
            AnswerRecorder recorder(databaseOpener(), path(), c.limit);
            for (int n = 1; n <= c.waiting; ++n) {
                recorder.record(answer(n));
            }
            recorder.endSeries({1, 1'800'000'000'000, true});
            if (c.limit < AnswerRecorder::BusyLimit) {
                // Returns once the answers are dropped; the lock is still held.
                recorder.waitUntilWritten();
                other.reset();
                // The store is free again: the next answer is written.
                recorder.record(answer(c.waiting + 1));
            }
        }
        other.reset();
        const QString errors = QString::fromStdString(testing::internal::GetCapturedStderr());
        const QStringList lines = errors.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << errors.toStdString();
        EXPECT_TRUE(
            lines[0].startsWith(QStringLiteral("gammes : l'historique des réponses ") + path()))
            << errors.toStdString();
        EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8(c.line))) << errors.toStdString();
        EXPECT_EQ(answerCount(), c.limit < AnswerRecorder::BusyLimit ? 2 : 1);
    }
}

} // namespace
