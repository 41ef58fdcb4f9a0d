// The program's one settings file, $XDG_CONFIG_HOME/fr.varendal.gammes/gammes.conf
// (~/.config/... when unset), in the INI format:
//   [Progression] niveaux=1..5, rapide=true|false, timbre=true|false
//   [Choix]       niveau=1..5, vitesse=lent|rapide, instrument=0..127
// A missing file is a new learner. A file that cannot be read, or a value
// that is out of range or not open, gives the new learner's value and one
// line on the standard error; it never stops the program.
#pragma once

#include "quiz/Progress.h"

#include <QString>

namespace quiz {

QString settingsPath();

// Reads the file at path; problems are described in French in *problem
// (empty when there were none).
Settings readSettings(const QString& path, QString* problem);
// Reads settingsPath(), with a problem told on the standard error.
Settings readSettings();

// Replaces the file at path at once (write, then rename); false, with
// *problem set, when it cannot be written.
bool writeSettings(const QString& path, const Settings& settings, QString* problem);
// Writes settingsPath(), with a failure told on the standard error.
void writeSettings(const Settings& settings);

} // namespace quiz
