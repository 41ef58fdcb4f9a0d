// The results file: where it lives and how one line is appended to it.
#pragma once

#include <QString>
#include <functional>

namespace results {

// The directory of the results file under the user's home, and the file itself.
QString resultsDirectory();
QString resultsFilePath(const QString& directory);
// The lock file beside the results file that every save holds.
QString resultsLockPath(const QString& directory);

// Appends one line to the results file of directory: creates the directory when
// missing, creates the file with its header when missing, loads it, adds the
// line that makeLine builds at that moment, and saves the whole file back, all
// under a lock that every copy of the program takes (a lock file in directory),
// removing stale copies left by interrupted saves on the way.
// Throws platform::FileError when the file cannot be created, opened or written,
// when it is not a regular file, when the lock stays taken for 10 s, and when
// directory sits at the top of the file system.
void appendResultsLine(const QString& directory, const std::function<QString()>& makeLine);

} // namespace results
