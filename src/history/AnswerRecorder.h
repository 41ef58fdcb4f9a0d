// Hands answers to the answer store on a thread of its own, so that the
// window never waits for the file. The store is opened at the first answer;
// when it cannot be opened or written, one line on stderr says so and the
// quiz goes on without it. A store that another program holds busy is only
// waited for: the answers wait in memory, in order, and are written once it
// is free.
#pragma once

#include "history/AnswerRecord.h"
#include "history/AnswerStore.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace history {

// Opens the store at path; null with failure set when it cannot.
using AnswerStoreOpener =
    std::function<std::unique_ptr<AnswerStore>(const QString& path, QString& failure)>;

// $XDG_DATA_HOME/fr.varendal.gammes/historique.sqlite, or under
// ~/.local/share when XDG_DATA_HOME is unset or not absolute.
QString historyPath();

// The store in the history module, loaded on first use; null when the
// module cannot be loaded.
AnswerStoreOpener moduleStoreOpener();

class AnswerRecorder {
public:
    // How long an answer waits for a busy store before the answers waiting
    // are dropped, with one line on stderr that says how many.
    static constexpr std::chrono::milliseconds BusyLimit = std::chrono::minutes(5);
    // The pause between two tries on a busy store: the first, doubled after
    // each busy try up to the last. Each try also waits inside the store
    // (AnswerDatabase::BusyTimeoutMilliseconds).
    static constexpr std::chrono::milliseconds FirstRetry{100};
    static constexpr std::chrono::milliseconds LastRetry{2000};

    AnswerRecorder(AnswerStoreOpener opener, QString path,
                   std::chrono::milliseconds busyLimit = BusyLimit);
    // Writes what was handed over (waiting at most FinishWait), then stops;
    // answers still not written then are dropped, and a line on stderr says
    // how many.
    ~AnswerRecorder();
    AnswerRecorder(const AnswerRecorder&) = delete;
    AnswerRecorder& operator=(const AnswerRecorder&) = delete;

    // Never waits for the store.
    void record(const AnswerRecord& answer);
    void endSeries(const SeriesEnd& end);
    // Waits until everything handed over so far has been written or given up.
    void waitUntilWritten();

    // Called on the writer thread after each answer it has written, with the
    // store (open, and holding that answer) and the answer: in the order the
    // answers were given, one call per answer written. An answer that waited
    // for a busy store is followed by its call once it is written; a dropped
    // or failed answer has none. The window's thread never waits for it, but
    // the next answer's write does. A StoreFailure it throws (the store busy
    // for a read) is reported once on stderr, and recording goes on. An empty
    // function removes it.
    using AnswerWritten = std::function<void(AnswerStore&, const AnswerRecord&)>;
    void setAnswerWritten(AnswerWritten answerWritten);

    // Calls reader on the writer thread with the store, once everything
    // handed over before it has been written: a read that sees those answers
    // without the window's thread waiting for the file. A busy store is
    // waited for as a write is; a store that cannot be opened is not read.
    using StoreReader = std::function<void(AnswerStore&)>;
    void read(StoreReader reader);

    // How long the program's end waits for answers still being written.
    static constexpr auto FinishWait = std::chrono::seconds(3);

private:
    struct Shared;

    void hand(std::function<void(Shared&)> add);

    // The writer thread holds the state too: when the end of the program
    // cannot wait for it (a store that hangs), it is left to the process's end.
    std::shared_ptr<Shared> shared_;
    std::thread writer_;
};

// The program's recorder: the module's store at historyPath(), unless a test
// installed another opener.
AnswerRecorder& answerRecorder();
// Installs the opener of the next recorder made (an empty one restores the
// module's) and ends the current one, which writes what it holds first.
void setAnswerStoreOpener(AnswerStoreOpener opener);
// Ends the program's recorder, as the program ends: what it holds is written.
void finishRecording();
// Installs the function the program's recorder calls after each answer it
// has written (see AnswerRecorder::setAnswerWritten): on the recorder of this
// run, and on those made later. Loads nothing: the store is still opened at
// the first answer. An empty function removes it.
void setAnswerWritten(AnswerRecorder::AnswerWritten answerWritten);

} // namespace history
