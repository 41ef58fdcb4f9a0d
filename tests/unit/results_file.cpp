// Appending to the results file in a temporary home: creation, header, line
// ends, existing bytes kept, and failures that leave the file as it was.
#include "TestEnvironment.h"
#include "platform/TextFile.h"
#include "results/ResultsFile.h"
#include "results/ResultsLine.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>

namespace {

const QByteArray Header("R\xE9sultat des tests\r\n");

class ResultsFile : public testing::Test {
protected:
    TestEnvironment environment;
    const QString directory = results::resultsDirectory();
    const QString path = results::resultsFilePath(directory);

    static QByteArray read(const QString& file) {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        return in.readAll();
    }

    static void write(const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    void append(const QString& line) {
        results::appendResultsLine(directory, [line] { return line; });
    }

    // The message of the file error that appending raises; empty when none is raised.
    QString failureOfAppend(const QString& line) {
        try {
            append(line);
        } catch (const platform::FileError& error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    }

    QStringList directoryEntries() const {
        return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(ResultsFile, LivesInVarendalUnderTheHome) {
    EXPECT_EQ(path, environment.home.path() + QStringLiteral("/Varendal/Résultats.txt"));
}

TEST_F(ResultsFile, FirstSaveCreatesDirectoryFileAndHeader) {
    ASSERT_FALSE(QFileInfo::exists(directory));
    append(QStringLiteral("série 1"));
    EXPECT_EQ(read(path), Header + "s\xE9rie 1\r\n");
    append(QStringLiteral("série 2"));
    EXPECT_EQ(read(path), Header + "s\xE9rie 1\r\ns\xE9rie 2\r\n");
    EXPECT_EQ(directoryEntries(), QStringList{QStringLiteral("Résultats.txt")});
}

TEST_F(ResultsFile, AnExistingEmptyFileGetsNoHeader) {
    QDir().mkpath(directory);
    write(path, QByteArray());
    append(QStringLiteral("seule"));
    EXPECT_EQ(read(path), QByteArray("seule\r\n"));
}

struct ExistingContent {
    const char* name;
    QByteArray before;
    QByteArray after; // before the appended line "new"
};

void PrintTo(const ExistingContent& c, std::ostream* out) {
    *out << c.name;
}

class ResultsFileExistingLines : public ResultsFile,
                                 public testing::WithParamInterface<ExistingContent> {};

TEST_P(ResultsFileExistingLines, ComeBackByteForByteWithCrLfEnds) {
    QDir().mkpath(directory);
    write(path, GetParam().before);
    append(QStringLiteral("new"));
    EXPECT_EQ(read(path), GetParam().after + "new\r\n");
}

const QByteArray Nul("\0", 1);

INSTANTIATE_TEST_SUITE_P(
    Contents, ResultsFileExistingLines,
    testing::Values(
        ExistingContent{"CrLf", "a\r\nb\r\n", "a\r\nb\r\n"},
        ExistingContent{"LfOnly", "a\nb\n", "a\r\nb\r\n"},
        ExistingContent{"CrOnly", "a\rb\r", "a\r\nb\r\n"},
        ExistingContent{"Mixed", "a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
        ExistingContent{"LastLineWithoutEnd", "a\r\nb", "a\r\nb\r\n"},
        ExistingContent{"EmptyLinesKept", "a\n\n\r\n\r\rb\r\n", "a\r\n\r\n\r\n\r\n\r\nb\r\n"},
        ExistingContent{"LoneCrBeforeCrLf", "a\r\r\nb\r\n", "a\r\n\r\nb\r\n"},
        ExistingContent{"OnlyALineEnd", "\r\n", "\r\n"},
        ExistingContent{"NulByteAndLinesAfterIt", "a" + Nul + "b\r\nc\r\n" + Nul + "\r\nd",
                        "a" + Nul + "b\r\nc\r\n" + Nul + "\r\nd\r\n"},
        ExistingContent{"BytesUndefinedInWindows1252", "\x81\x8D\x8F\x90\x9D\r\nx\x81y\r\n",
                        "\x81\x8D\x8F\x90\x9D\r\nx\x81y\r\n"},
        ExistingContent{"OtherEncodingsLeftAlone", "R\xC3\xA9sultat\n\xFF\xFE\n",
                        "R\xC3\xA9sultat\r\n\xFF\xFE\r\n"}),
    [](const testing::TestParamInfo<ExistingContent>& info) {
        return std::string(info.param.name);
    });

TEST_F(ResultsFile, ADateHoldingACharacterWindows1252LacksIsWrittenWithAQuestionMark) {
    environment.settings.shortDateFormat = QStringLiteral("%d %m %Y г.");
    const results::SeriesFigures series{1, 1, 1, 0, 0, 20, 4};
    append(results::resultsLine(series, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3))));
    EXPECT_EQ(read(path), Header + "07 03 2026 ?. 09:05:03 Reconnaissance auditive de Gammes , 4 "
                                   "gammes, Questions: 1, Justes: 1, Fausses: 0, Abandons: 0, "
                                   "Rapidit\xE9: 4 sec., Note: 20\r\n");
}

TEST_F(ResultsFile, ADirectoryThatCannotExistGivesTheCreateMessageAndChangesNothing) {
    // The home holds a regular file named Varendal: no directory can be made
    // there, whoever runs the test.
    write(directory, "pas un dossier");
    EXPECT_EQ(failureOfAppend(QStringLiteral("x")),
              QStringLiteral("Ne peut créer le fichier ") + path);
    EXPECT_EQ(read(directory), QByteArray("pas un dossier"));
}

TEST_F(ResultsFile, ADirectoryInPlaceOfTheFileGivesTheCreateMessage) {
    QDir().mkpath(path);
    EXPECT_EQ(failureOfAppend(QStringLiteral("x")),
              QStringLiteral("Ne peut créer le fichier ") + path);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(ResultsFile, AWriteFailingPartWayKeepsTheOldFileAndTheNextSaveWorks) {
    QDir().mkpath(directory);
    const QByteArray before = Header + "a\r\nb\r\n";
    write(path, before);
    for (const qint64 writtenBeforeFailure : {0, 3, 15}) {
        platform::failNextSaveAfter(writtenBeforeFailure);
        EXPECT_EQ(failureOfAppend(QStringLiteral("c")),
                  QStringLiteral("Erreur d'écriture dans le flux"));
        EXPECT_EQ(read(path), before);
        // No partly written file is left beside it.
        EXPECT_EQ(directoryEntries(), QStringList{QStringLiteral("Résultats.txt")});
    }
    append(QStringLiteral("c"));
    EXPECT_EQ(read(path), before + "c\r\n");
}

TEST_F(ResultsFile, ALoadThatCannotOpenTheFileGivesTheOpenMessage) {
    QDir().mkpath(directory);
    platform::TextLines lines;
    try {
        lines.LoadFromFile(path);
        FAIL() << "a missing file loaded";
    } catch (const platform::FileError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Ne peut ouvrir le fichier ") + path);
    }
}

TEST_F(ResultsFile, NewFilesGetTheUsualPermissionsAndRewritesKeepTheirs) {
    const mode_t previousMask = ::umask(022);
    append(QStringLiteral("a"));
    const QFileDevice::Permissions fresh = QFileInfo(path).permissions();
    EXPECT_TRUE(fresh & QFileDevice::ReadOther) << "a new file should be readable by others";
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    append(QStringLiteral("b"));
    EXPECT_EQ(QFileInfo(path).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOwner),
              QFileDevice::WriteOwner);
    ::umask(previousMask);
}

} // namespace
