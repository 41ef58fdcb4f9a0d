/*
 * Loads and saves the learner's progress and choices as an INI file. Reading checks the file
 * itself first, then passes each key through KeyReader, which drops a bad value, notes the problem
 * and lets the other keys be read. Progress has to be read before the choices, because a choice is
 * kept only if the progress just read opens it. The overloads without a path use settingsPath and
 * report problems on the standard error, so their callers get no failure to handle.
 */
#include "quiz/SettingsFile.h"

#include "quiz/Mastery.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <cstdio>

namespace quiz {
namespace {

// The part before the slash becomes the INI section. Renaming a key makes values already saved
// under the old name read as absent.
const QString OpenLevelsKey = QStringLiteral("Progression/niveaux");
const QString FastKey = QStringLiteral("Progression/rapide");
const QString TimbreKey = QStringLiteral("Progression/timbre");
const QString LevelKey = QStringLiteral("Choix/niveau");
const QString SpeedKey = QStringLiteral("Choix/vitesse");
const QString InstrumentKey = QStringLiteral("Choix/instrument");

const QString SlowWord = QStringLiteral("lent");
const QString FastWord = QStringLiteral("rapide");

constexpr int HighestProgram = 127;

// Reads one key of the open settings, noting what is wrong with its value.
class KeyReader {
public:
    // Only a reference is kept, so the settings object must outlive the reader.
    explicit KeyReader(const QSettings& file) : file_(file) {}

    std::optional<int> number(const QString& key, int lowest, int highest) {
        // An absent key is no problem: the result is empty and nothing is noted, unlike a value
        // that is present but wrong.
        if (!file_.contains(key)) {
            return std::nullopt;
        }
        bool isNumber = false;
        const int value = file_.value(key).toString().trimmed().toInt(&isNumber);
        if (!isNumber || value < lowest || value > highest) {
            return wrong(key, QStringLiteral("%1..%2").arg(lowest).arg(highest));
        }
        return value;
    }

    bool flag(const QString& key) {
        const std::optional<int> value =
            word(key, {QStringLiteral("false"), QStringLiteral("true")});
        // Index 1 is "true"; an absent or unrecognised value falls back to false, leaving the
        // option closed.
        return value.value_or(0) == 1;
    }

    // The index of the key's value among words.
    std::optional<int> word(const QString& key, const QStringList& words) {
        if (!file_.contains(key)) {
            return std::nullopt;
        }
        // The file's value is trimmed and lowercased before the comparison, so the words passed in
        // must be lowercase themselves.
        const qsizetype index = words.indexOf(file_.value(key).toString().trimmed().toLower());
        if (index < 0) {
            return wrong(key, words.join(u'|'));
        }
        return static_cast<int>(index);
    }

    // A choice of something not open is not kept.
    std::optional<int> ifOpen(const QString& key, std::optional<int> value, bool open) {
        if (value && !open) {
            problems_ << QStringLiteral("%1 n'est pas ouvert").arg(key);
            return std::nullopt;
        }
        return value;
    }

    QStringList problems() const { return problems_; }

private:
    // Returning nullopt lets number and word note the problem and give their empty result in one
    // statement. A level of 9 is noted as "Choix/niveau=9 (attendu : 1..5)".
    std::nullopt_t wrong(const QString& key, const QString& expected) {
        problems_ << QStringLiteral("%1=%2 (attendu : %3)")
                         .arg(key, file_.value(key).toString(), expected);
        return std::nullopt;
    }

    const QSettings& file_;
    QStringList problems_;
};

} // namespace

QString settingsPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative value is treated like an unset one, so the path never depends on the
    // working directory.
    if (!QDir::isAbsolutePath(config)) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    // GAMMES_APP_ID must be a string literal, since it is joined to its neighbours at compile
    // time.
    return config + QStringLiteral("/" GAMMES_APP_ID "/gammes.conf");
}

Settings readSettings(const QString& path, QString* problem) {
    problem->clear();
    const QFileInfo place(path);
    // Tested first so that a new learner, who has no file yet, gets the defaults with no problem
    // reported.
    if (!place.exists()) {
        return {};
    }
    // Only a regular file is read: a FIFO at its place would hold up the start.
    if (!place.isFile()) {
        *problem = QStringLiteral("%1 n'est pas un fichier ordinaire").arg(path);
        return {};
    }
    if (!place.isReadable()) {
        *problem = QStringLiteral("%1 ne peut être lu").arg(path);
        return {};
    }
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        *problem = QStringLiteral("%1 est endommagé").arg(path);
        return {};
    }
    KeyReader read(file);
    Settings settings;
    settings.progress.openLevels = read.number(OpenLevelsKey, 1, HighestLevel).value_or(1);
    settings.progress.fast = read.flag(FastKey);
    settings.progress.timbre = read.flag(TimbreKey);
    // With niveaux=2 and niveau=4, the level is in range but not open, so the choice is dropped
    // and noted. An unset level passes the test as 1, which is always open.
    const std::optional<int> level = read.number(LevelKey, 1, HighestLevel);
    settings.choices.level =
        read.ifOpen(LevelKey, level, level.value_or(1) <= settings.progress.openLevels);
    // The word's index is 0 or 1 while speeds count from 1, hence the increment below.
    std::optional<int> speed = read.word(SpeedKey, {SlowWord, FastWord});
    if (speed) {
        *speed += 1;
    }
    // Only speed 2 depends on progress; slow or unset compares unequal to 2 and passes.
    settings.choices.speed = read.ifOpen(SpeedKey, speed, speed != 2 || settings.progress.fast);
    settings.choices.instrument = read.ifOpen(
        InstrumentKey, read.number(InstrumentKey, 0, HighestProgram), settings.progress.timbre);
    if (!read.problems().isEmpty()) {
        *problem = QStringLiteral("%1 : %2").arg(path, read.problems().join(QStringLiteral(", ")));
    }
    return settings;
}

Settings readSettings() {
    QString problem;
    Settings settings = readSettings(settingsPath(), &problem);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "gammes : réglages ignorés : %s ; valeurs d'un nouvel élève.\n",
                     qPrintable(problem));
    }
    return settings;
}

bool writeSettings(const QString& path, const Settings& settings, QString* problem) {
    problem->clear();
    // mkpath also succeeds when the folder already exists, so this fails only if it cannot be
    // made.
    if (!QDir().mkpath(QFileInfo(path).path())) {
        *problem = QStringLiteral("le dossier de %1 ne peut être créé").arg(path);
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    file.setValue(OpenLevelsKey, settings.progress.openLevels);
    file.setValue(FastKey, settings.progress.fast);
    file.setValue(TimbreKey, settings.progress.timbre);
    // An unset choice has to be removed explicitly: QSettings starts from the file's present
    // contents, and a key left alone would keep its old value.
    const auto setOrRemove = [&file](const QString& key, const std::optional<int>& value,
                                     const QVariant& stored) {
        if (value) {
            file.setValue(key, stored);
        } else {
            file.remove(key);
        }
    };
    const Choices& choices = settings.choices;
    // The fallbacks 0 and SlowWord are never stored: they only fill the argument when the choice
    // is unset, and the key is then removed.
    setOrRemove(LevelKey, choices.level, choices.level.value_or(0));
    setOrRemove(SpeedKey, choices.speed, choices.speed == 2 ? FastWord : SlowWord);
    setOrRemove(InstrumentKey, choices.instrument, choices.instrument.value_or(0));
    // setValue only changes values in memory; sync writes them now, so that status can report a
    // failed write before the function returns.
    file.sync();
    if (file.status() != QSettings::NoError) {
        *problem = QStringLiteral("%1 ne peut être écrit").arg(path);
        return false;
    }
    return true;
}

void writeSettings(const Settings& settings) {
    QString problem;
    if (!writeSettings(settingsPath(), settings, &problem)) {
        std::fprintf(stderr, "gammes : réglages non enregistrés : %s.\n", qPrintable(problem));
    }
}

} // namespace quiz
