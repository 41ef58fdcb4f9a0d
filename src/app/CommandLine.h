// The program's command line: --help and --version with French texts, --bilan
// (the progress chart), --par-gamme (its per-scale view) and --png FILE (as an
// image), --export FILE (the answer history as CSV); an argument it does not
// know ends the program with status 2 before any window.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace app {

// Exit status for a command line the program does not understand.
inline constexpr int wrongCommandLineStatus = 2;

// What the command line asks of the program.
struct CommandLine {
    // Set when the program must end at once with this status (after printing
    // the help, the version, or what was wrong with the arguments).
    std::optional<int> exitStatus;
    // --bilan: show the progress chart instead of the quiz.
    bool bilan = false;
    // --par-gamme (with --bilan only): the per-scale view rather than the series chart.
    bool perScale = false;
    // --png FILE (with --bilan only): write the chart to FILE, show nothing.
    std::optional<QString> pngPath;
    // --export FILE: write every recorded answer as CSV to FILE ("-": stdout).
    std::optional<QString> exportPath;
    // --entrainement: start with a targeted practice (once the second level is open).
    bool targeted = false;
};

// Reads the arguments (the program's name first, as QCoreApplication::arguments
// gives them); prints the help or the version to `out` and errors to `err`.
CommandLine readCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The same for main's arguments, printing to the standard output and error.
// The toolkit's own options (such as -platform) are not among the program's.
CommandLine readCommandLine(int argc, char* argv[]);

} // namespace app
