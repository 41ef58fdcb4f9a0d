#include "history/AnswerRecorder.h"

#include "history/HistoryModule.h"

#include <QDir>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <variant>

namespace history {

struct AnswerRecorder::Shared {
    using Entry = std::variant<AnswerRecord, SeriesEnd>;

    Shared(AnswerStoreOpener opener, QString path)
        : opener(std::move(opener)), path(std::move(path)) {}

    void run();
    // One line on stderr, the first time the store fails in this run.
    void report(const QString& reason);

    const AnswerStoreOpener opener;
    const QString path;
    bool reported = false;

    // Guards what follows.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Entry> queue;
    bool writing = false;
    bool stopping = false;
};

void AnswerRecorder::Shared::run() {
    QString failure;
    std::unique_ptr<AnswerStore> store = opener ? opener(path, failure) : nullptr;
    if (!store) {
        report(failure);
    }
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) {
            return;
        }
        const Entry entry = std::move(queue.front());
        queue.pop_front();
        writing = true;
        lock.unlock();
        if (store) {
            try {
                std::visit(
                    [&store](const auto& item) {
                        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, AnswerRecord>) {
                            store->record(item);
                        } else {
                            store->endSeries(item);
                        }
                    },
                    entry);
            } catch (const StoreFailure& error) {
                report(QString::fromUtf8(error.what()));
            }
        }
        lock.lock();
        writing = false;
        changed.notify_all();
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
                 qPrintable(QDir::toNativeSeparators(path)), qPrintable(reason));
}

AnswerRecorder::AnswerRecorder(AnswerStoreOpener opener, QString path)
    : shared_(std::make_shared<Shared>(std::move(opener), std::move(path))) {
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
    }
    if (written) {
        writer_.join();
    } else {
        writer_.detach();
    }
}

void AnswerRecorder::hand(std::function<void(Shared&)> add) {
    {
        const std::lock_guard lock(shared_->mutex);
        add(*shared_);
    }
    shared_->changed.notify_all();
}

void AnswerRecorder::record(const AnswerRecord& answer) {
    hand([&answer](Shared& shared) { shared.queue.emplace_back(answer); });
}

void AnswerRecorder::endSeries(const SeriesEnd& end) {
    hand([&end](Shared& shared) { shared.queue.emplace_back(end); });
}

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
    return [](const QString& path, QString& failure) -> std::unique_ptr<AnswerStore> {
        const OpenAnswerStore open = loadOpenAnswerStore(&failure);
        return std::unique_ptr<AnswerStore>(open != nullptr ? open(&path, &failure) : nullptr);
    };
}

namespace {

std::mutex recorderMutex;
AnswerStoreOpener installedOpener;
std::unique_ptr<AnswerRecorder> recorder;

} // namespace

AnswerRecorder& answerRecorder() {
    const std::lock_guard lock(recorderMutex);
    if (!recorder) {
        recorder = std::make_unique<AnswerRecorder>(
            installedOpener ? installedOpener : moduleStoreOpener(), historyPath());
    }
    return *recorder;
}

void setAnswerStoreOpener(AnswerStoreOpener opener) {
    finishRecording();
    const std::lock_guard lock(recorderMutex);
    installedOpener = std::move(opener);
}

void finishRecording() {
    std::unique_ptr<AnswerRecorder> ending;
    {
        const std::lock_guard lock(recorderMutex);
        ending = std::move(recorder);
    }
}

} // namespace history
