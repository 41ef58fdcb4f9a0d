// What the history records of the real window's questions: every answer with
// its series, question, think time and replays, the series' end; and, with
// the real answer store, files it cannot use leave the quiz and the results
// log as they are, with one line on stderr.
#include "QuizFixture.h"
#include "history/AnswerRecorder.h"
#include "quiz/QuizState.h"
#include "quiz/ThinkTime.h"
#include "results/ResultsFile.h"
#include "ui/AutoSizeLabel.h"
#include "ui/GlyphButton.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTest>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A scale type that is asked but is not the open question's.
int wrongType() {
    // Types 1 and 2 belong to buttons that every level leaves enabled, so the click always counts.
    // It reads the current question, so call it before the next one is asked.
    return quiz::ScaleType == 1 ? 2 : 1;
}

// Holds what the program writes to stderr while it lives.
class CapturedStandardError {
public:
    // The redirection is made on the file descriptor, so it catches whatever the process writes to
    // stderr, from any thread or library. Text still in the C buffer is flushed first and goes to
    // the old target.
    CapturedStandardError() {
        file_.open();
        std::fflush(stderr);
        // Keeps a second descriptor for the real stderr, the only way back to it after dup2().
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    ~CapturedStandardError() { restore(); }
    // Ends the capture: later output goes to the real stderr again. The file is read through a
    // second QFile, by name, from its start.
    QString text() {
        restore();
        QFile read(file_.fileName());
        read.open(QIODevice::ReadOnly);
        return QString::fromUtf8(read.readAll());
    }

private:
    // Runs once at most. The first call sets saved_ to -1, so the destructor does nothing after
    // text(). The flush comes before the switch, or buffered text would miss the file and land on
    // the real stderr.
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

} // namespace

namespace history {
// How a record shows in a failed comparison.
char* toString(const AnswerRecord& a) {
    // Qt Test finds this overload through the record's namespace, so it has to stay in history. It
    // must return memory from new[], as qstrdup() does, because Qt Test deletes it after printing.
    // Each arg() fills the lowest marker left, so their order must follow the numbers.
    return qstrdup(
        QStringLiteral(
            "series %1 started %2, at %3 on %4, level %5, asked %6 on %7, "
            "answered %8, first %9, think %10, replays %11, instrument %12, targeted %13")
            .arg(a.series)
            .arg(a.seriesStartedUtcMs)
            .arg(a.answeredUtcMs)
            .arg(a.localDate)
            .arg(a.level)
            .arg(a.asked)
            .arg(a.tonic)
            .arg(a.answered)
            .arg(a.firstAnswer)
            .arg(a.thinkSeconds)
            .arg(a.replays)
            .arg(a.instrument)
            .arg(a.targeted)
            .toUtf8()
            .constData());
}
} // namespace history

class HistoryTest : public ProgramTest {
    Q_OBJECT

private:
    // Take the time immediately before the click it is expected for, with no other reading of the
    // clock between them.
    std::int64_t nowMs() { return environment->clock.localNow().toMSecsSinceEpoch(); }

private slots:
    void everyAnswerIsRecordedWithItsQuestion() {
        const std::int64_t seriesStart = nowMs();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        // Kept now because the quiz holds only its current question in these variables.
        const int asked = quiz::ScaleType;
        const int tonic = quiz::Tonic;
        QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
        QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
        // The time the scale played counts as the score panel counts it: from
        // the end of the question's first playing.
        const std::int64_t wrongAt = (environment->clock.advance(3000), nowMs());
        QTest::mouseClick(answerButton(wrongType()), Qt::LeftButton);
        const std::int64_t rightAt = (environment->clock.advance(2000), nowMs());
        QTest::mouseClick(answerButton(asked), Qt::LeftButton);
        const auto answers = environment->recordedAnswers();
        QCOMPARE(answers.size(), std::size_t(2));

        // The expected record is built by hand. Series, series start and think time are copied
        // from the real one, as the test cannot predict them exactly; fields not set here must
        // have the record's default values.
        history::AnswerRecord wrong;
        wrong.series = answers[0].series;
        // Each reading of the virtual clock moves it on by a millisecond: the
        // question was put within a few readings of the click.
        QVERIFY(answers[0].seriesStartedUtcMs - seriesStart <= 2);
        wrong.seriesStartedUtcMs = answers[0].seriesStartedUtcMs;
        wrong.answeredUtcMs = wrongAt;
        wrong.localDate = 20261217;
        wrong.level = 5;
        wrong.asked = asked;
        wrong.tonic = tonic;
        wrong.answered = wrongType();
        wrong.firstAnswer = true;
        // Two clicks on the replay button came before this answer. The right answer, copied from
        // this record, keeps the 2, as nothing was replayed in between.
        wrong.replays = 2;
        // The playings of the question and its replays took their time too.
        wrong.thinkSeconds = answers[0].thinkSeconds;
        QCOMPARE(answers[0], wrong);
        history::AnswerRecord right = wrong;
        right.answeredUtcMs = rightAt;
        right.answered = asked;
        // The flag belongs to the question, not to the outcome: a second answer never has it, even
        // when it is the right one.
        right.firstAnswer = false;
        right.thinkSeconds = quiz::thinkTime(quiz::StartSeconds, quiz::EndSeconds);
        QCOMPARE(answers[1], right);
        // The advance of 2000 ms between the two clicks has to appear as 2.0 more seconds.
        QCOMPARE(answers[1].thinkSeconds - answers[0].thinkSeconds, 2.0);
    }

    void aGiveUpAndTheSeriesEndAreRecorded() {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        const int asked = quiz::ScaleType;
        // Giving up is recorded like an answer, with GaveUp in place of a type.
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QTest::mouseClick(answerButton(quiz::ScaleType), Qt::LeftButton);
        // Read directly before the reset, since the recorded end is compared with it to the
        // millisecond.
        const std::int64_t endedAt = nowMs();
        emit form->Barmezro1->triggered();
        // The next series is another.
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);

        const auto answers = environment->recordedAnswers();
        QCOMPARE(answers.size(), std::size_t(3));
        QCOMPARE(answers[0].asked, asked);
        QCOMPARE(answers[0].answered, history::GaveUp);
        QVERIFY(answers[0].firstAnswer);
        QCOMPARE(answers[0].thinkSeconds, quiz::thinkTime(quiz::StartSeconds, quiz::EndSeconds));
        QCOMPARE(answers[1].series, answers[0].series);
        QVERIFY(answers[2].series != answers[0].series);
        // One end is expected although two series were played: the second was still open when the
        // test looked.
        QCOMPARE(environment->recordedSeriesEnds(),
                 (std::vector<history::SeriesEnd>{{answers[0].series, endedAt, true}}));
    }

    // What a check installed by the program sees: each answer once it is in
    // the store, with the store holding it, in the order given.
    void theCheckAfterEachAnswerSeesItInTheStore() {
        // The check may run on another thread than the test, so both lists are touched only under
        // this lock.
        std::mutex mutex;
        std::vector<history::AnswerRecord> seen;
        std::vector<std::size_t> firstAnswersThen;
        history::setAnswerWritten(
            [&](history::AnswerStore& store, const history::AnswerRecord& answer) {
                const std::size_t firsts = store.firstAnswers().size();
                const std::lock_guard lock(mutex);
                seen.push_back(answer);
                firstAnswersThen.push_back(firsts);
            });
        // The check refers to the locals above. This guard is declared after them and so is
        // destroyed before them, also when a failed comparison returns early; without it a later
        // answer would write to lists that are gone.
        const auto removeCheck = qScopeGuard([] { history::setAnswerWritten({}); });
        for (int question = 0; question < 2; ++question) {
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QTest::mouseClick(answerButton(wrongType()), Qt::LeftButton);
            QTest::mouseClick(answerButton(quiz::ScaleType), Qt::LeftButton);
        }
        // The store is read before the lock is taken, so that a check still running meanwhile is
        // not held up.
        const auto answers = environment->recordedAnswers();
        const std::lock_guard lock(mutex);
        QCOMPARE(seen, answers);
        // For each question the wrong answer comes first and adds a first answer, and the right
        // one adds none: 1, 1, then 2, 2. Had the check run before the store was written, the list
        // would start with 0.
        QCOMPARE(firstAnswersThen, (std::vector<std::size_t>{1, 1, 2, 2}));
    }

    void aSeriesWithoutAnswersLeavesNothing() {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        // A replay is no answer, so the series that the level command ends has nothing to keep.
        QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
        emit form->Ascendants1->triggered();
        QVERIFY(environment->recordedAnswers().empty());
        QVERIFY(environment->recordedSeriesEnds().empty());
    }

    void aStoreThatCannotBeUsedLeavesTheQuizAsItIs_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::addRow("directory") << "directory"
                                   << "pas un fichier ordinaire";
        QTest::addRow("fifo") << "fifo"
                              << "pas un fichier ordinaire";
        QTest::addRow("no folder") << "no folder"
                                   << "ne peut être créé";
        QTest::addRow("not a database") << "not a database"
                                        << "mis de côté";
    }

    void aStoreThatCannotBeUsedLeavesTheQuizAsItIs() {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        // Puts the real store in place, as the faults below lie in real files.
        history::setAnswerStoreOpener(history::moduleStoreOpener());
        const QString path = history::historyPath();
        const QString folder = QFileInfo(path).path();
        // Makes sure the path lies in the test's own home folder before anything is created there.
        QVERIFY(path.startsWith(environment->home.path()));
        if (fault == "no folder") {
            QDir().mkpath(QFileInfo(folder).path());
            // An ordinary file takes the folder's place, so the folder cannot be made.
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (fault == "directory") {
            QVERIFY(QDir().mkpath(path));
        } else if (fault == "fifo") {
            QDir().mkpath(folder);
            // Opening a fifo can block until its other end is opened. The expected reason shows
            // that it is turned down for its kind.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QDir().mkpath(folder);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The line is 25 bytes in UTF-8, which gives a file of 1250 bytes.
            file.write(QByteArray("pas une base de données\n").repeated(50));
        }

        CapturedStandardError captured;
        for (int question = 0; question < 2; ++question) {
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QTest::mouseClick(answerButton(wrongType()), Qt::LeftButton);
            QTest::mouseClick(answerButton(quiz::ScaleType), Qt::LeftButton);
        }
        QCOMPARE(form->Label4->text(), QStringLiteral("Justes : 2"));
        emit form->Barmezro1->triggered();
        // Writing may still be under way after the clicks. Without this wait the capture could end
        // before the line is written.
        history::answerRecorder().waitUntilWritten();
        const QStringList lines = captured.text().split(u'\n', Qt::SkipEmptyParts);

        QFile results(results::resultsFilePath(results::resultsDirectory()));
        QVERIFY(results.open(QIODevice::ReadOnly));
        QCOMPARE(results.readAll().count("Questions: 2, Justes: 2, Fausses: 2"), 1);
        // Four answers and a series end met the unusable store, yet it is reported once.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(path) && lines[0].contains(reason), qPrintable(lines[0]));
        // The learner must not see a message box about it either.
        QVERIFY(environment->messages.isEmpty());
    }
};

QTEST_MAIN(HistoryTest)
#include "tst_history.moc"
