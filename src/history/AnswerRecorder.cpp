/*
 * Passes answers, series ends and reads through one queue to a single writer thread, which alone
 * opens and uses the store. Callers add entries under the mutex and signal the change; the writer
 * copies the front entry, works on it with the mutex free, then removes it, or keeps it for
 * another try when the store is busy. Recorder and thread share ownership of this state, so it
 * outlives a recorder that stops waiting. The functions at the end keep one recorder for the
 * program, made on first use, behind a mutex of their own.
 */
#include "history/AnswerRecorder.h"

#include "history/HistoryModule.h"

#include <QDir>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <variant>

namespace history {

namespace {

using Clock = std::chrono::steady_clock;

// "1 réponse n'est pas enregistrée", "3 réponses ne sont pas enregistrées".
QString answersNotRecorded(std::size_t count) {
    return count == 1 ? QStringLiteral("1 réponse n'est pas enregistrée")
                      : QStringLiteral("%1 réponses ne sont pas enregistrées").arg(count);
}

// "5 min", "90 s".
QString durationText(std::chrono::milliseconds duration) {
    // Cut to whole seconds, and shown as minutes only for exact multiples of 60: 300 000 ms gives
    // "5 min", 90 500 ms gives "90 s".
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    return seconds % 60 == 0 ? QStringLiteral("%1 min").arg(seconds / 60)
                             : QStringLiteral("%1 s").arg(seconds);
}

} // namespace

struct AnswerRecorder::Shared {
    using Item = std::variant<AnswerRecord, SeriesEnd, StoreReader>;
    struct Entry {
        Item item;
        // busyLimit counts from here, so time spent queued behind other entries counts too.
        Clock::time_point handed;
    };
    enum class Outcome { Written, Busy, Failed };

    Shared(AnswerStoreOpener opener, QString path, std::chrono::milliseconds busyLimit)
        : opener(std::move(opener)), path(std::move(path)), busyLimit(busyLimit) {}

    void run();
    Outcome write(const Item& item);
    // Drops the entries waiting; the caller holds the mutex.
    void dropWaiting(const QString& why);
    // One line on stderr, the first time the store fails in this run.
    void report(const QString& reason);
    // One line on stderr, the first time what runs after a write fails.
    void reportAfterWrite(const QString& reason);
    QString nativePath() const { return QDir::toNativeSeparators(path); }

    const AnswerStoreOpener opener;
    const QString path;
    const std::chrono::milliseconds busyLimit;
    // The writer thread's own.
    std::unique_ptr<AnswerStore> store;
    bool reported = false;
    bool reportedAfterWrite = false;

    // Guards what follows.
    std::mutex mutex;
    std::condition_variable changed;
    // The front entry stays until it is written or given up.
    std::deque<Entry> queue;
    AnswerWritten answerWritten;
    bool writing = false;
    bool stopping = false;
    // The program's end waited long enough: the writer leaves what it holds.
    bool abandoned = false;
};

void AnswerRecorder::Shared::run() {
    QString failure;
    // Opened before the mutex is taken, so answers can be queued during a slow opening. After a
    // failure the loop still runs: write() returns Failed for each entry, so the queue empties and
    // waitUntilWritten() can return.
    store = opener ? opener(path, failure) : nullptr;
    if (!store) {
        report(failure);
    }
    auto retry = FirstRetry;
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !queue.empty(); });
        // stopping alone does not end the loop: entries still queued are written first.
        if (queue.empty() || abandoned) {
            return;
        }
        // Copies, because the destructor may clear the queue and setAnswerWritten() may replace
        // the function while the mutex is free.
        const Entry entry = queue.front();
        const AnswerWritten written = answerWritten;
        writing = true;
        lock.unlock();
        const Outcome outcome = write(entry.item);
        const auto* answer = std::get_if<AnswerRecord>(&entry.item);
        if (outcome == Outcome::Written && answer != nullptr && written) {
            // The answer is already stored, so a failure here leaves the outcome as Written; a
            // retry would record the same answer twice.
            try {
                written(*store, *answer);
            } catch (const StoreFailure& error) {
                reportAfterWrite(QString::fromUtf8(error.what()));
            }
        }
        lock.lock();
        writing = false;
        // The destructor has cleared the queue by then, so pop_front() below would act on an empty
        // deque.
        if (abandoned) {
            return;
        }
        if (outcome != Outcome::Busy) {
            queue.pop_front();
            retry = FirstRetry;
        } else if (Clock::now() - entry.handed >= busyLimit) {
            dropWaiting(QStringLiteral("un autre programme le tient occupé depuis plus de %1")
                            .arg(durationText(busyLimit)));
            retry = FirstRetry;
        } else {
            // Only the program's end giving up cuts the pause short.
            changed.wait_for(lock, retry, [this] { return abandoned; });
            // The pauses run 100, 200, 400, 800, 1600, then 2000 ms, where min(3200, 2000) caps
            // them.
            retry = std::min(retry * 2, LastRetry);
        }
        // The writer, waitUntilWritten() and the destructor share one condition variable, each
        // with its own test, so all are woken.
        changed.notify_all();
    }
}

AnswerRecorder::Shared::Outcome AnswerRecorder::Shared::write(const Item& item) {
    if (!store) {
        return Outcome::Failed;
    }
    try {
        if (const auto* answer = std::get_if<AnswerRecord>(&item)) {
            store->record(*answer);
        } else if (const auto* end = std::get_if<SeriesEnd>(&item)) {
            store->endSeries(*end);
        } else {
            std::get<StoreReader>(item)(*store);
        }
        return Outcome::Written;
    } catch (const StoreFailure& error) {
        // Not reported, since run() keeps the entry and tries again; the single line of report()
        // is left for failures that lose an entry.
        if (error.busy()) {
            return Outcome::Busy;
        }
        report(QString::fromUtf8(error.what()));
        return Outcome::Failed;
    }
}

void AnswerRecorder::Shared::dropWaiting(const QString& why) {
    // Only answers are counted: two answers and a series end report 2, and a queue without answers
    // is dropped with no line.
    const auto answers = std::count_if(queue.begin(), queue.end(), [](const Entry& entry) {
        return std::holds_alternative<AnswerRecord>(entry.item);
    });
    queue.clear();
    if (answers > 0) {
        std::fprintf(stderr,
                     "gammes : l'historique des réponses %s ne peut être écrit : %s ; %s.\n",
                     qPrintable(nativePath()), qPrintable(why),
                     qPrintable(answersNotRecorded(std::size_t(answers))));
    }
}

void AnswerRecorder::Shared::report(const QString& reason) {
    if (reported) {
        return;
    }
    reported = true;
    std::fprintf(stderr,
                 "gammes : l'historique des réponses %s n'est pas tenu : %s ; le quiz continue "
                 "sans lui.\n",
                 qPrintable(nativePath()), qPrintable(reason));
}

void AnswerRecorder::Shared::reportAfterWrite(const QString& reason) {
    if (reportedAfterWrite) {
        return;
    }
    reportedAfterWrite = true;
    std::fprintf(stderr,
                 "gammes : l'historique des réponses %s ne peut être relu après une réponse : "
                 "%s ; les réponses continuent d'être enregistrées.\n",
                 qPrintable(nativePath()), qPrintable(reason));
}

AnswerRecorder::AnswerRecorder(AnswerStoreOpener opener, QString path,
                               std::chrono::milliseconds busyLimit)
    : shared_(std::make_shared<Shared>(std::move(opener), std::move(path), busyLimit)) {
    writer_ = std::thread([shared = shared_] { shared->run(); });
}

AnswerRecorder::~AnswerRecorder() {
    bool written;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->stopping = true;
        shared_->changed.notify_all();
        written = shared_->changed.wait_for(
            lock, FinishWait, [this] { return shared_->queue.empty() && !shared_->writing; });
        if (!written) {
            // Set under the same hold of the mutex that clears the queue, so the writer sees both
            // together when it next takes the mutex.
            shared_->abandoned = true;
            shared_->dropWaiting(QStringLiteral("un autre programme le tient encore occupé à la "
                                                "fin du programme"));
            shared_->changed.notify_all();
        }
    }
    if (written) {
        writer_.join();
    } else {
        writer_.detach();
    }
}

// Runs add at once, under the mutex, which is why the callers' lambdas may capture their arguments
// by reference.
void AnswerRecorder::hand(std::function<void(Shared&)> add) {
    {
        const std::lock_guard lock(shared_->mutex);
        add(*shared_);
    }
    shared_->changed.notify_all();
}

void AnswerRecorder::record(const AnswerRecord& answer) {
    hand([&answer](Shared& shared) { shared.queue.push_back({answer, Clock::now()}); });
}

void AnswerRecorder::endSeries(const SeriesEnd& end) {
    hand([&end](Shared& shared) { shared.queue.push_back({end, Clock::now()}); });
}

void AnswerRecorder::read(StoreReader reader) {
    hand([&reader](Shared& shared) { shared.queue.push_back({std::move(reader), Clock::now()}); });
}

void AnswerRecorder::setAnswerWritten(AnswerWritten answerWritten) {
    const std::lock_guard lock(shared_->mutex);
    shared_->answerWritten = std::move(answerWritten);
}

// Entries handed over during the wait are waited for too. Must not be called from a StoreReader or
// AnswerWritten: writing stays true while they run, so the wait would never end.
void AnswerRecorder::waitUntilWritten() {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [this] { return shared_->queue.empty() && !shared_->writing; });
}

QString historyPath() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(data)) {
        data = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return data + QStringLiteral("/" GAMMES_APP_ID "/historique.sqlite");
}

AnswerStoreOpener moduleStoreOpener() {
    // The module is loaded when the opener is called, which a recorder does on its writer thread,
    // not when the opener is made.
    return [](const QString& path, QString& failure) -> std::unique_ptr<AnswerStore> {
        const OpenAnswerStore open = loadOpenAnswerStore(&failure);
        return std::unique_ptr<AnswerStore>(open != nullptr ? open(&path, &failure) : nullptr);
    };
}

namespace {

std::mutex recorderMutex;
AnswerStoreOpener installedOpener;
AnswerRecorder::AnswerWritten installedAnswerWritten;
std::unique_ptr<AnswerRecorder> recorder;

} // namespace

AnswerRecorder& answerRecorder() {
    const std::lock_guard lock(recorderMutex);
    if (!recorder) {
        recorder = std::make_unique<AnswerRecorder>(
            installedOpener ? installedOpener : moduleStoreOpener(), historyPath());
        // Set before the reference is returned, so no answer can be queued ahead of it. That
        // reference is valid only until finishRecording() or setAnswerStoreOpener() ends the
        // recorder.
        recorder->setAnswerWritten(installedAnswerWritten);
    }
    return *recorder;
}

void setAnswerStoreOpener(AnswerStoreOpener opener) {
    // Comes before the lock because finishRecording() takes recorderMutex itself, and one thread
    // cannot lock a std::mutex twice.
    finishRecording();
    const std::lock_guard lock(recorderMutex);
    installedOpener = std::move(opener);
}

void finishRecording() {
    // Declared outside the block so that the recorder is destroyed after recorderMutex is
    // released: its destructor can wait for seconds, and answerRecorder() would block meanwhile.
    std::unique_ptr<AnswerRecorder> ending;
    {
        const std::lock_guard lock(recorderMutex);
        ending = std::move(recorder);
    }
}

void setAnswerWritten(AnswerRecorder::AnswerWritten answerWritten) {
    const std::lock_guard lock(recorderMutex);
    installedAnswerWritten = std::move(answerWritten);
    if (recorder) {
        recorder->setAnswerWritten(installedAnswerWritten);
    }
}

} // namespace history
