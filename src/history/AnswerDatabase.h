// The answer store in an SQLite file: write-ahead logging so that readers and
// another copy of the program go on while one writes, a busy timeout so that
// two copies both record, and each answer committed as it comes, so that a
// program killed at any moment leaves every answer recorded before. A file
// that another program holds busy longer than the timeout fails the write
// with a busy StoreFailure; the next write tries again.
#pragma once

#include "history/AnswerStore.h"
#include "history/SetAside.h"
#include "history/Sqlite.h"

#include <QHash>
#include <memory>
#include <optional>

namespace history {

class AnswerDatabase final : public AnswerStore {
public:
    // How long a write waits for another copy of the program to finish its own.
    static constexpr int BusyTimeoutMilliseconds = 2000;

    // Opens, creates or upgrades the file at path (its folder made when
    // missing); a file that is not a database or is damaged is renamed aside
    // (see setDamagedFileAside) and a new one started. Throws StoreFailure
    // when the file cannot be used; a file held busy is opened by the next
    // write instead.
    explicit AnswerDatabase(QString path);

    void record(const AnswerRecord& answer) override;
    void endSeries(const SeriesEnd& end) override;
    std::vector<quiz::QuestionOutcome> firstAnswers() override;

private:
    void open();
    void setAside();
    // Runs write; a file found damaged meanwhile is set aside, a new one
    // started, and write run once more on it.
    template <typename Write> void writing(Write write);
    std::int64_t seriesRow(const AnswerRecord& answer);

    const QString path_;
    std::unique_ptr<Connection> connection_;
    // The file the connection opened: only that one is ever set aside.
    std::optional<FileIdentity> openedFile_;
    // The file's row of each series of this run.
    QHash<SeriesNumber, std::int64_t> seriesRows_;
};

// Whether a failure means that the file is damaged or no database at all.
bool isDamage(const StoreFailure& failure);

} // namespace history
