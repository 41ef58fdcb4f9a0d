#include "results/ResultsFile.h"

#include "platform/TextFile.h"

#include <QDir>

namespace results {

QString resultsDirectory() {
    return QDir::homePath() + QStringLiteral("/Varendal");
}

QString resultsFilePath(const QString& directory) {
    return directory + QStringLiteral("/Résultats.txt");
}

void appendResultsLine(const QString& directory, const std::function<QString()>& makeLine) {
    const QString path = resultsFilePath(directory);
    if (!platform::DirectoryExists(directory)) {
        platform::CreateDir(directory);
    }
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
