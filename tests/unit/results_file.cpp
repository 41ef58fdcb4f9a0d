// Appending to the results file in a temporary home: creation, header, line
// ends, existing bytes kept, and failures that leave the file as it was.
#include "TestEnvironment.h"
#include "platform/files/TextFile.h"
#include "results/ResultsFile.h"
#include "results/ResultsLine.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Drives results::appendResultsLine against a results file under a temporary home and compares the
// bytes, directory entries and FileError texts it leaves with literals. One fixture builds the
// environment, takes the directory and path from it, and offers helpers that write a starting
// state, append a line and read the outcome back. Two parameterised suites derive from it, one for
// existing contents and one for things other than a regular file at the results file's name.
// Expected bytes are Windows-1252, so é is the single byte E9, and lines end in CR LF.
const QByteArray Header("R\xE9sultat des tests\r\n");
// What the results directory holds after a save: the file, and the lock file
// that copies of the program take turns on.
const QStringList ResultsAndLock{QStringLiteral(".Résultats.txt.lock"),
                                 QStringLiteral("Résultats.txt")};

// Members are initialised in declaration order, so the environment must stay first: the directory
// is worked out from HOME, and the path from the directory. Each test gets its own fixture object
// and so starts from its own environment.
class ResultsFile : public testing::Test {
protected:
    TestEnvironment environment;
    const QString directory = results::resultsDirectory();
    const QString path = results::resultsFilePath(directory);

    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. If the file can't
    // be opened, the failure is recorded and an empty array comes back.
    static QByteArray read(const QString& file) {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        return in.readAll();
    }

    // Opening with WriteOnly truncates, so the file ends up holding exactly the given bytes. A
    // failing ASSERT leaves only this helper, and the calling test goes on.
    static void write(const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    // The save takes a callable that yields the line, not the line itself; the lambda holds its
    // own copy of the text.
    void append(const QString& line) {
        results::appendResultsLine(directory, [line] { return line; });
    }

    // The message of the file error that appending raises; empty when none is raised.
    QString failureOfAppend(const QString& line) {
        // Only FileError is turned into text. Any other exception leaves the helper and fails the
        // test, so an empty result means that the append returned normally.
        try {
            append(line);
        } catch (const platform::FileError& error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    }

    // The Hidden flag is needed to see the lock file, whose name starts with a dot. Without it the
    // comparisons with ResultsAndLock would miss that entry.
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
    // The second save finds the file in place and must add its line alone, without a second
    // header.
    append(QStringLiteral("série 2"));
    EXPECT_EQ(read(path), Header + "s\xE9rie 1\r\ns\xE9rie 2\r\n");
    EXPECT_EQ(directoryEntries(), ResultsAndLock);
}

// The header goes with creating the file, not with finding it empty: a file of zero bytes that
// already exists receives the line and nothing else.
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

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failures then show the case name instead of a dump of the struct's bytes.
void PrintTo(const ExistingContent& c, std::ostream* out) {
    *out << c.name;
}

class ResultsFileExistingLines : public ResultsFile,
                                 public testing::WithParamInterface<ExistingContent> {};

// Existing line ends become CR LF, and a last line without an end gets one before "new" follows.
// CR LF counts as one end and a lone CR or LF as one each, so "a\r\r\nb\r\n" is a, an empty line
// and b, and comes back as "a\r\n\r\nb\r\n". Every other byte has to return unchanged.
TEST_P(ResultsFileExistingLines, ComeBackByteForByteWithCrLfEnds) {
    QDir().mkpath(directory);
    write(path, GetParam().before);
    append(QStringLiteral("new"));
    EXPECT_EQ(read(path), GetParam().after + "new\r\n");
}

// The explicit length is needed: a QByteArray made from a plain literal stops at the first zero
// byte and would be empty here.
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
        // The name becomes part of the test's name, so case names must be unique and hold only
        // letters, digits and underscores.
        return std::string(info.param.name);
    });

TEST_F(ResultsFile, ADateHoldingACharacterWindows1252LacksIsWrittenInDigits) {
    // The Cyrillic letter has no place in Windows-1252, so the expected date falls back to digits
    // in the format's own order, day, month, year. The unheld text must not turn into a substitute
    // character in the file.
    environment.settings.shortDateFormat = QStringLiteral("%d %m %Y г.");
    const results::SeriesFigures series{1, 1, 1, 0, 0, 20, 4};
    append(results::resultsLine(series, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3))));
    EXPECT_EQ(read(path), Header + "07/03/2026 09:05:03 Reconnaissance auditive de Gammes , 4 "
                                   "gammes, Questions: 1, Justes: 1, Fausses: 0, Abandons: 0, "
                                   "Rapidit\xE9: 4 sec., Note: 20\r\n");
}

TEST_F(ResultsFile, ADirectoryThatCannotExistGivesTheCreateMessageAndChangesNothing) {
    // The home holds a regular file named Varendal: no directory can be made
    // there, whoever runs the test.
    write(directory, "pas un dossier");
    EXPECT_EQ(failureOfAppend(QStringLiteral("x")),
              QStringLiteral("Ne peut créer le fichier ") + path);
    // The regular file standing in the directory's place must survive the failed save with its
    // bytes intact.
    EXPECT_EQ(read(directory), QByteArray("pas un dossier"));
}

// What can stand at the results file's name instead of a regular file.
struct NotARegularFile {
    const char* name;
    // Returns void so that the lambdas can use ASSERT. A failed ASSERT leaves just the lambda; the
    // lstat check in the test body then catches a path at which nothing was made.
    std::function<void(const QString& path)> make;
};

void PrintTo(const NotARegularFile& c, std::ostream* out) {
    *out << c.name;
}

class ResultsFileNotRegular : public ResultsFile,
                              public testing::WithParamInterface<NotARegularFile> {};

// The save gives the open message at once, without blocking on a FIFO and
// without writing into or replacing what stands there.
TEST_P(ResultsFileNotRegular, GivesTheOpenMessageAndIsLeftAlone) {
    QDir().mkpath(directory);
    GetParam().make(path);
    // lstat describes the entry at the path itself, so for the symlink cases it is the link that
    // gets compared, not its target.
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
    EXPECT_EQ(failureOfAppend(QStringLiteral("x")),
              QStringLiteral("Ne peut ouvrir le fichier ") + path);
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
    // A save that renamed a new file over the entry would change the inode number. The mode holds
    // both the file type and the permission bits, so a change of either shows as well.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ResultsFileNotRegular,
    testing::Values(
        NotARegularFile{"Directory", [](const QString& path) { QDir().mkpath(path); }},
        NotARegularFile{"Fifo",
                        [](const QString& path) {
                            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                        }},
        NotARegularFile{
            "Socket",
            [](const QString& path) {
                const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                const QByteArray name = QFile::encodeName(path);
                // Strictly less, so that at least one zero byte of the value-initialised address
                // remains after the name as its terminator. A long temporary path would fail here
                // instead of being cut.
                ASSERT_LT(name.size(), qsizetype(sizeof address.sun_path));
                std::memcpy(address.sun_path, name.constData(), name.size());
                // bind creates the socket's entry in the file system. Closing the descriptor
                // doesn't remove that entry, so it is still there when the save runs.
                ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
                ::close(server);
            }},
        NotARegularFile{"SymlinkToADevice",
                        [](const QString& path) {
                            // Writes to this device succeed and vanish, so a save that followed
                            // the link would seem to work while losing the line.
                            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path));
                        }},
        NotARegularFile{"SymlinkToAFifo",
                        [](const QString& path) {
                            // The target stands beside the link under a longer name, leaving the
                            // results file's own name free for the link.
                            const QString fifo = path + QStringLiteral(".fifo");
                            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
                            ASSERT_TRUE(QFile::link(fifo, path));
                        }},
        NotARegularFile{"SymlinkToADirectory",
                        [](const QString& path) {
                            ASSERT_TRUE(QDir().mkpath(path + QStringLiteral(".d")));
                            ASSERT_TRUE(QFile::link(path + QStringLiteral(".d"), path));
                        }}),
    [](const testing::TestParamInfo<NotARegularFile>& info) {
        return std::string(info.param.name);
    });

// The save has to write through to the target. Replacing the link with a regular file would leave
// the target without the line, so both the link and the target's bytes are checked.
TEST_F(ResultsFile, ASymlinkToARegularFileStaysAndItsTargetGetsTheLine) {
    const QString elsewhere = environment.home.filePath(QStringLiteral("ailleurs.txt"));
    write(elsewhere, Header + "a\r\n");
    QDir().mkpath(directory);
    ASSERT_TRUE(QFile::link(elsewhere, path));
    append(QStringLiteral("b"));
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), elsewhere);
    EXPECT_EQ(read(elsewhere), Header + "a\r\nb\r\n");
}

// Copies that a killed save left, named as the save names them.
TEST_F(ResultsFile, ASaveRemovesStaleTemporaryCopiesOnly) {
    QDir().mkpath(directory);
    write(path, Header);
    // Both names are the results file's name, a dot and six letters or digits, and both are made
    // old below. Name and age must both match for a copy to be removed.
    const QStringList stale{QStringLiteral("Résultats.txt.aB3xYz"),
                            QStringLiteral("Résultats.txt.QWERTY")};
    const QStringList kept{QStringLiteral("Résultats.txt.fresh1"), // written just now
                           QStringLiteral("Résultats.txt.bak"),    // not our pattern
                           QStringLiteral("Autre.txt.aB3xYz")};
    const QDateTime twoMinutesAgo = QDateTime::currentDateTime().addSecs(-120);
    for (const QString& name : stale + kept) {
        write(QDir(directory).filePath(name), "partiel");
    }
    // Backdating comes after the writing, which would set the time to now again. The two kept
    // files with other names are made old too, so only their names can save them; "fresh1" has a
    // matching name and is kept for its age.
    for (const QString& name : stale + QStringList{kept[1], kept[2]}) {
        QFile old(QDir(directory).filePath(name));
        // ReadWrite leaves the content in place, where WriteOnly would truncate it. setFileTime
        // needs the file to be open.
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(twoMinutesAgo, QFileDevice::FileModificationTime));
    }
    append(QStringLiteral("a"));
    QStringList expected = ResultsAndLock + kept;
    // Both lists are sorted the same way, because a directory listing orders names by other rules
    // than QStringList::sort does.
    expected.sort();
    QStringList found = directoryEntries();
    found.sort();
    EXPECT_EQ(found, expected);
    EXPECT_EQ(read(path), Header + "a\r\n");
}

TEST_F(ResultsFile, AHomeAtTheTopOfTheFileSystemIsRefused) {
    const QString atRoot = QStringLiteral("/Varendal");
    try {
        // Passes a directory directly under the root instead of the fixture's. The refusal must
        // come as the usual create message, with the full path of the file.
        results::appendResultsLine(atRoot, [] { return QStringLiteral("x"); });
        FAIL() << "a save at the root went through";
    } catch (const platform::FileError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Ne peut créer le fichier /Varendal/Résultats.txt"));
    }
}

// HOME unset or empty: the account's home from the password database.
TEST_F(ResultsFile, WithoutHomeTheAccountsHomeIsUsed) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    // The home is copied out before resultsDirectory runs: getpwuid returns static storage that a
    // later lookup may overwrite.
    const QString expected = QFile::decodeName(account->pw_dir) + QStringLiteral("/Varendal");
    qunsetenv("HOME");
    EXPECT_EQ(results::resultsDirectory(), expected);
    qputenv("HOME", "");
    EXPECT_EQ(results::resultsDirectory(), expected);
    // Putting HOME back must bring back the fixture's directory, which shows that the variable is
    // read on each call and not remembered.
    qputenv("HOME", environment.home.path().toLocal8Bit());
    EXPECT_EQ(results::resultsDirectory(), directory);
}

TEST_F(ResultsFile, AWriteFailingPartWayKeepsTheOldFileAndTheNextSaveWorks) {
    QDir().mkpath(directory);
    const QByteArray before = Header + "a\r\nb\r\n";
    write(path, before);
    // The header alone is 20 bytes, so 0, 3 and 15 all break off inside it. Had the save written
    // over the old file in place, the comparison with its former bytes would fail.
    for (const qint64 writtenBeforeFailure : {0, 3, 15}) {
        // Set again on each pass, since it covers one save only: the append after the loop goes
        // through without any reset.
        platform::failNextSaveAfter(writtenBeforeFailure);
        EXPECT_EQ(failureOfAppend(QStringLiteral("c")),
                  QStringLiteral("Erreur d'écriture dans le flux"));
        EXPECT_EQ(read(path), before);
        // No partly written file is left beside it.
        EXPECT_EQ(directoryEntries(), ResultsAndLock);
    }
    append(QStringLiteral("c"));
    EXPECT_EQ(read(path), before + "c\r\n");
}

TEST_F(ResultsFile, ALoadThatCannotOpenTheFileGivesTheOpenMessage) {
    // The directory is made so that only the file is missing. Unlike an append, a load doesn't
    // create it.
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
    // A fixed mask makes the result independent of the caller's: 022 takes away write permission
    // for group and others but leaves reading. The mask belongs to the whole process, so it is put
    // back at the end.
    const mode_t previousMask = ::umask(022);
    append(QStringLiteral("a"));
    const QFileDevice::Permissions fresh = QFileInfo(path).permissions();
    EXPECT_TRUE(fresh & QFileDevice::ReadOther) << "a new file should be readable by others";
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    append(QStringLiteral("b"));
    // With mask 022 a newly made file would be readable by group and others again. Of the three
    // bits picked out, only the owner's write bit may be set, so the rewrite must have carried the
    // narrowed permissions over.
    EXPECT_EQ(QFileInfo(path).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOwner),
              QFileDevice::WriteOwner);
    ::umask(previousMask);
}

} // namespace
