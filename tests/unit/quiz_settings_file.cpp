// The settings file: what it gives back, and what a missing, damaged or
// wrong file gives (a new learner's values, and a problem to report).
#include "quiz/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Each test gets a fixture of its own, and so an empty temporary folder that is deleted with it;
// no test sees another's file.
class SettingsFile : public testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("gammes.conf")); }

    // Opening with WriteOnly empties an existing file, so repeated calls replace the content. The
    // QFile closes when the function returns, which puts the bytes on disk before the next read.
    void writeFile(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    quiz::Settings read(QString* problem) const { return quiz::readSettings(path(), problem); }

    QTemporaryDir dir;
};

// A first start is not an error: the defaults come back with no problem text, and reading must not
// create the file as a side effect.
TEST_F(SettingsFile, AMissingFileIsANewLearner) {
    QString problem;
    EXPECT_EQ(read(&problem), quiz::Settings{});
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(SettingsFile, KeepsWhatWasWritten) {
    // The first group is the progress (open levels, fast speed, timbre), the second the choices
    // (level, speed, instrument), each of which may be unset.
    const quiz::Settings settings{{4, true, true}, {3, 2, 40}};
    QString problem;
    ASSERT_TRUE(quiz::writeSettings(path(), settings, &problem)) << problem.toStdString();
    EXPECT_EQ(read(&problem), settings);
    EXPECT_TRUE(problem.isEmpty());
    // Choices not made are not written, and a choice undone is removed.
    const quiz::Settings fewer{{2, true, false}, {std::nullopt, 1, std::nullopt}};
    // Written over the first file on purpose: if the old level 3 or instrument 40 stayed behind,
    // the next read would not equal the new settings.
    ASSERT_TRUE(quiz::writeSettings(path(), fewer, &problem));
    EXPECT_EQ(read(&problem), fewer);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("gammes.conf")});
}

// A hand-written file may give only some keys; here the missing flags read as false and the
// missing choices as unset.
TEST_F(SettingsFile, ReadsWhatATeacherWrites) {
    writeFile("[Progression]\nniveaux=5\n");
    QString problem;
    EXPECT_EQ(read(&problem), (quiz::Settings{{5, false, false}, {}}));
    EXPECT_TRUE(problem.isEmpty());
    // Windows line ends, spaces around the equals sign and capitals in the values are all
    // accepted; "Rapide" is read as speed 2.
    writeFile("[Progression]\r\nniveaux = 3\r\nrapide=true\r\ntimbre=TRUE\r\n[Choix]\r\n"
              "niveau=2\r\nvitesse=Rapide\r\ninstrument=73\r\n");
    EXPECT_EQ(read(&problem), (quiz::Settings{{3, true, true}, {2, 2, 73}}));
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
}

struct WrongFile {
    const char* name;
    QByteArray bytes;
    quiz::Settings expected;
    // Either the whole key=value text or just the key, when the value is valid in itself but what
    // it chooses is not open.
    const char* problemNames; // what the problem must name
};

// One wrong value does not discard the rest: niveaux=7 falls back to 1 while rapide=true beside it
// is kept. A choice is also checked against the progress, so level 4 with two levels open becomes
// unset and the two levels remain.
TEST_F(SettingsFile, AWrongValueGivesTheNewLearnersValue) {
    const std::vector<WrongFile> cases{
        {"levels out of range",
         "[Progression]\nniveaux=7\nrapide=true\n",
         {{1, true, false}, {}},
         "niveaux=7"},
        {"levels not a number", "[Progression]\nniveaux=deux\n", {}, "niveaux=deux"},
        {"no level", "[Progression]\nniveaux=0\n", {}, "niveaux=0"},
        {"a flag that is not true or false",
         "[Progression]\nniveaux=2\nrapide=oui\n",
         {{2, false, false}, {}},
         "rapide=oui"},
        {"a level chosen that is not open",
         "[Progression]\nniveaux=2\n[Choix]\nniveau=4\n",
         {{2, false, false}, {}},
         "niveau"},
        {"the fast speed chosen but not open", "[Choix]\nvitesse=rapide\n", {}, "vitesse"},
        {"an unknown speed",
         "[Progression]\nrapide=true\n[Choix]\nvitesse=presto\n",
         {{1, true, false}, {}},
         "vitesse=presto"},
        {"an instrument without the choice of timbre",
         "[Choix]\ninstrument=40\n",
         {},
         "instrument"},
        {"an instrument out of range",
         "[Progression]\ntimbre=true\n[Choix]\ninstrument=128\n",
         {{1, false, true}, {}},
         "instrument=128"},
    };
    for (const WrongFile& test : cases) {
        writeFile(test.bytes);
        // Declared afresh for each case, so that a text left by the previous case cannot satisfy
        // the check.
        QString problem;
        EXPECT_EQ(read(&problem), test.expected) << test.name;
        EXPECT_TRUE(problem.contains(QString::fromUtf8(test.problemNames))) << test.name;
    }
}

// The length of the byte array is passed explicitly because its first byte is zero, where a plain
// C string would end.
TEST_F(SettingsFile, AFileThatCannotBeReadIsANewLearner) {
    // Bytes of no settings file at all.
    writeFile(QByteArray("\x00\xff\xfe[[[=\n\x01\x02", 11));
    QString problem;
    EXPECT_EQ(read(&problem), quiz::Settings{});

    // Neither a FIFO nor a folder is opened: reading a FIFO would wait forever.
    QFile::remove(path());
    // mkfifo fails if the name is taken, hence the removal just before it. The same holds for the
    // folder made below.
    ASSERT_EQ(mkfifo(path().toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(read(&problem), quiz::Settings{});
    EXPECT_TRUE(problem.contains(QStringLiteral("n'est pas un fichier ordinaire")));
    QFile::remove(path());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("gammes.conf")));
    EXPECT_EQ(read(&problem), quiz::Settings{});
    EXPECT_TRUE(problem.contains(QStringLiteral("n'est pas un fichier ordinaire")));

    // And nothing can be written there.
    EXPECT_FALSE(quiz::writeSettings(path(), quiz::Settings{{2, true, true}, {}}, &problem));
    // The folder still occupies the path, so the write must fail and say why.
    EXPECT_FALSE(problem.isEmpty());
}

} // namespace
