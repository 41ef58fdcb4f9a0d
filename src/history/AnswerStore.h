// The answer store as the program sees it, and the entry points of the
// module that keeps it in SQLite (libgammes_history.so). The program loads
// that module only once an answer is to be recorded, or for --export.
#pragma once

#include "history/AnswerRecord.h"
#include "quiz/QuestionOutcome.h"

#include <QString>
#include <stdexcept>
#include <vector>

namespace history {

// A store that cannot be read or written; what() is a plain French reason.
// busy(): another program holds the file for now, and the same write may
// succeed once it lets go.
class StoreFailure : public std::runtime_error {
public:
    explicit StoreFailure(const std::string& reason, bool busy = false)
        : std::runtime_error(reason), busy_(busy) {}
    bool busy() const { return busy_; }

private:
    bool busy_;
};

class AnswerStore {
public:
    virtual ~AnswerStore() = default;
    // Each throws StoreFailure when the file cannot be written; what was
    // written before stays.
    virtual void record(const AnswerRecord& answer) = 0;
    virtual void endSeries(const SeriesEnd& end) = 0;
    // The first answer of every question in the store, in the order the
    // questions were asked. Throws StoreFailure when the file cannot be read.
    virtual std::vector<quiz::QuestionOutcome> firstAnswers() = 0;
};

} // namespace history

// Opens the store at path, creating it, bringing its schema up to date, or
// setting a damaged file aside and starting a new one. Null, with *failure
// set to the reason, when it cannot be used. A file that another program
// holds busy is opened at the first write that finds it free. The caller
// owns the store.
extern "C" history::AnswerStore* openAnswerStore(const QString* path, QString* failure);
// Writes every answer of the store at storePath as CSV to outPath ("-" for
// the standard output). Returns the exit status: 0, or 1 with a message on
// the standard error.
extern "C" int exportAnswers(const QString* storePath, const QString* outPath);

namespace history {
using OpenAnswerStore = decltype(&openAnswerStore);
using ExportAnswers = decltype(&exportAnswers);
inline constexpr char OpenAnswerStoreSymbol[] = "openAnswerStore";
inline constexpr char ExportAnswersSymbol[] = "exportAnswers";
} // namespace history
