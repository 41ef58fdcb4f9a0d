#include "results/ResultsFile.h"

#include "platform/files/FileLock.h"
#include "platform/files/TextFile.h"
#include "platform/files/UserHome.h"

#include <QDir>
#include <QFileInfo>

namespace results {
namespace {

// Another copy of the program saves in milliseconds; a lock held longer than
// this is taken for a hung copy, and the save fails as any other would.
constexpr std::chrono::milliseconds LockPatience(10'000);
// A temporary copy older than this belongs to no save still running.
constexpr std::chrono::seconds StaleCopyAge(60);

} // namespace

QString resultsDirectory() {
    return platform::userHomeDirectory() + QStringLiteral("/Varendal");
}

QString resultsFilePath(const QString& directory) {
    return directory + QStringLiteral("/Résultats.txt");
}

QString resultsLockPath(const QString& directory) {
    return directory + QStringLiteral("/.Résultats.txt.lock");
}

void appendResultsLine(const QString& directory, const std::function<QString()>& makeLine) {
    const QString path = resultsFilePath(directory);
    // Without a home the directory would land at the top of the file system.
    if (QFileInfo(directory).absolutePath() == QDir::rootPath()) {
        throw platform::FileError::cannotCreate(path);
    }
    if (!platform::DirectoryExists(directory)) {
        platform::CreateDir(directory);
    }
    // Copies of the program on one account take turns at the whole
    // read-add-write, so that none overwrites a line another just added.
    const platform::FileLock lock(resultsLockPath(directory), LockPatience);
    switch (lock.outcome()) {
    case platform::FileLock::Outcome::CannotOpen:
        throw platform::FileError::cannotCreate(path);
    case platform::FileLock::Outcome::TimedOut:
        throw platform::FileError::cannotOpen(path);
    case platform::FileLock::Outcome::Held:
        break;
    }
    platform::RequireRegularFileOrMissing(path);
    platform::RemoveStaleSaveCopies(path, StaleCopyAge);
    if (!platform::FileExists(path)) {
        platform::TextLines header;
        header.Add(QStringLiteral("Résultat des tests"));
        header.SaveToFile(path);
    }
    platform::TextLines lines;
    lines.LoadFromFile(path);
    lines.Add(makeLine());
    lines.SaveToFile(path);
}

} // namespace results
