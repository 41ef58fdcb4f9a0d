// The results file: where it lives and how one line is appended to it.
#pragma once

#include <QString>
#include <functional>

namespace results {

// The directory of the results file under the user's home, and the file itself.
QString resultsDirectory();
QString resultsFilePath(const QString& directory);

// Appends one line to the results file of directory: creates the directory when
// missing, creates the file with its header when missing, loads it, adds the
// line that makeLine builds at that moment, and saves the whole file back.
// Throws platform::FileError when the file cannot be created, opened or written.
void appendResultsLine(const QString& directory, const std::function<QString()>& makeLine);

} // namespace results
