// Hands answers to the answer store on a thread of its own, so that the
// window never waits for the file. The store is opened at the first answer;
// when it cannot be opened or written, one line on stderr says so and the
// quiz goes on without it.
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
    AnswerRecorder(AnswerStoreOpener opener, QString path);
    // Writes what was handed over (waiting at most FinishWait), then stops.
    ~AnswerRecorder();
    AnswerRecorder(const AnswerRecorder&) = delete;
    AnswerRecorder& operator=(const AnswerRecorder&) = delete;

    // Never waits for the store.
    void record(const AnswerRecord& answer);
    void endSeries(const SeriesEnd& end);
    // Waits until everything handed over so far has been written or given up.
    void waitUntilWritten();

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

} // namespace history
