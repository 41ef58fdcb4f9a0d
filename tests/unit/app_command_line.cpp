// The command line: help and version texts, and wrong arguments refused with
// status 2 before the program goes on.
#include "app/CommandLine.h"

#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// The parsed command line with the text sent to each stream, kept apart so that a test can require
// one of them to be empty.
struct Outcome {
    app::CommandLine commandLine;
    QString out;
    QString err;
};

// Puts the program's name in front, as in a real argument list, so the tests give only what
// follows it. Both streams write into the outcome's own strings, and nothing reaches the terminal.
Outcome read(QStringList arguments) {
    arguments.prepend(QStringLiteral("gammes"));
    Outcome outcome;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    outcome.commandLine = app::readCommandLine(arguments, out, err);
    return outcome;
}

TEST(CommandLine, NoArgumentsLetTheProgramStartSilently) {
    const Outcome outcome = read({});
    // No exit status means that the program goes on; a value, even 0, means that it ends there.
    EXPECT_FALSE(outcome.commandLine.exitStatus.has_value());
    EXPECT_TRUE(outcome.out.isEmpty());
    EXPECT_TRUE(outcome.err.isEmpty());
}

TEST(CommandLine, HelpIsFrenchAndListsEveryOption) {
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const Outcome outcome = read({option});
        // Comparing the optional with 0 checks two things at once: an empty one is not equal to 0,
        // so help that let the program start would fail here.
        EXPECT_EQ(outcome.commandLine.exitStatus, 0) << option.toStdString();
        EXPECT_TRUE(outcome.err.isEmpty());
        EXPECT_TRUE(outcome.out.startsWith(QStringLiteral("Utilisation : gammes [options]\n")))
            << outcome.out.toStdString();
        EXPECT_TRUE(outcome.out.contains(QStringLiteral("~/Varendal/Résultats.txt")));
        EXPECT_TRUE(outcome.out.contains(
            QStringLiteral("  -h, --help        Affiche cette aide et quitte.\n")));
        EXPECT_TRUE(outcome.out.contains(
            QStringLiteral("  -v, --version     Affiche la version du programme et quitte.\n")));
    }
}

TEST(CommandLine, BilanAndItsImageAreAskedFor) {
    const Outcome window = read({QStringLiteral("--bilan")});
    EXPECT_FALSE(window.commandLine.exitStatus.has_value());
    EXPECT_TRUE(window.commandLine.bilan);
    // Without a path the summary is meant for a window; the cases below add one to get an image.
    EXPECT_FALSE(window.commandLine.pngPath.has_value());
    // Covers both orders of the options and both ways to give the value, after a space or after an
    // equals sign. The space and the accent in the path show that it comes through whole.
    for (const QStringList& arguments : {QStringList{"--bilan", "--png", "/tmp/bilan é.png"},
                                         QStringList{"--png=/tmp/bilan é.png", "--bilan"}}) {
        const Outcome image = read(arguments);
        EXPECT_FALSE(image.commandLine.exitStatus.has_value());
        EXPECT_TRUE(image.commandLine.bilan);
        EXPECT_EQ(image.commandLine.pngPath, QStringLiteral("/tmp/bilan é.png"));
    }
    const Outcome perScale = read({QStringLiteral("--bilan"), QStringLiteral("--par-gamme")});
    EXPECT_TRUE(perScale.commandLine.bilan);
    EXPECT_TRUE(perScale.commandLine.perScale);
    // The options must be off unless asked for, or a plain start would not lead to the quiz.
    const Outcome quiz = read({});
    EXPECT_FALSE(quiz.commandLine.bilan);
    EXPECT_FALSE(quiz.commandLine.perScale);
    EXPECT_FALSE(quiz.commandLine.exportPath.has_value());
}

TEST(CommandLine, ExportIsAskedForWithItsFile) {
    // A lone dash must be taken as the value of --export and passed on unchanged, not refused as
    // an unknown option.
    for (const QString& file : {QStringLiteral("réponses.csv"), QStringLiteral("-")}) {
        const Outcome outcome = read({QStringLiteral("--export"), file});
        EXPECT_FALSE(outcome.commandLine.exitStatus.has_value());
        EXPECT_FALSE(outcome.commandLine.bilan);
        EXPECT_EQ(outcome.commandLine.exportPath, file);
    }
}

TEST(CommandLine, HelpListsTheBilanOptions) {
    const Outcome outcome = read({QStringLiteral("--help")});
    // Only the start of each entry is compared, including its indent and column, so the rest of
    // the wording can change without touching this test.
    for (const QString& line :
         {QStringLiteral("  --bilan           Montre le bilan"),
          QStringLiteral("  --png FICHIER     Avec --bilan : enregistre"),
          QStringLiteral("  --par-gamme       Avec --bilan : ouvre le bilan sur la vue par gamme"),
          QStringLiteral("  --export FICHIER  Écrit toutes les réponses enregistrées")}) {
        EXPECT_TRUE(outcome.out.contains(line)) << outcome.out.toStdString();
    }
    EXPECT_TRUE(outcome.out.contains(
        QStringLiteral("~/.local/share/fr.varendal.gammes/historique.sqlite")));
}

TEST(CommandLine, HelpListsTheKeys) {
    const Outcome outcome = read({QStringLiteral("--help")});
    // The block is matched as one piece, so a changed line break, key order or indent fails. The
    // first line has sixteen letters, one for each answer.
    EXPECT_TRUE(outcome.out.contains(
        QStringLiteral("\nTouches :\n"
                       "  E R T Y U I O P S D F G H J K L  les seize réponses, ligne par ligne des "
                       "boutons\n"
                       "  N nouvelle question, B réécouter, X abandonner\n"
                       "  en entraînement ciblé : C écouter votre réponse après une erreur, "
                       "V réécouter lentement\n")))
        << outcome.out.toStdString();
}

TEST(CommandLine, TargetedPracticeIsAskedForAndExplained) {
    const Outcome targeted = read({QStringLiteral("--entrainement")});
    EXPECT_FALSE(targeted.commandLine.exitStatus.has_value());
    EXPECT_TRUE(targeted.commandLine.targeted);
    EXPECT_FALSE(read({}).commandLine.targeted);
    // Targeted practice is refused with either of the other modes, whichever option comes first.
    // Both cases get the same message, which is why the --export case also looks for the words
    // about --bilan.
    for (const QStringList& arguments : {QStringList{"--entrainement", "--bilan"},
                                         QStringList{"--export", "-", "--entrainement"}}) {
        const Outcome wrong = read(arguments);
        EXPECT_EQ(wrong.commandLine.exitStatus, app::wrongCommandLineStatus);
        EXPECT_TRUE(wrong.err.contains(QStringLiteral("--entrainement ne va ni avec --bilan")));
    }
    const Outcome help = read({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains(
        QStringLiteral("  --entrainement    Commence par un entraînement ciblé")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("\nProgression :\n")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("~/.config/fr.varendal.gammes/gammes.conf")));
}

TEST(CommandLine, VersionPrintsNameAndVersion) {
    for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        const Outcome outcome = read({option});
        EXPECT_EQ(outcome.commandLine.exitStatus, 0);
        // GAMMES_VERSION is joined to the literal when the test is compiled, so the expected text
        // follows the build. Equality also rules out any extra output.
        EXPECT_EQ(outcome.out, QStringLiteral("gammes " GAMMES_VERSION "\n"));
        EXPECT_TRUE(outcome.err.isEmpty());
    }
}

TEST(CommandLine, WrongArgumentsEndWithStatusTwoAndSayWhatWasWrong) {
    // Pins the number itself: the checks below compare with the constant and would still pass if
    // its value changed.
    ASSERT_EQ(app::wrongCommandLineStatus, 2);
    // Each message is the expected start of the error text; those that stop at an opening bracket
    // leave the detail after it unchecked. The --help case shows that a wrong option wins over a
    // valid one: no help is printed. A word after a single dash, such as -jouer, is reported whole
    // and not letter by letter.
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"--jouer"}, "gammes : option inconnue « --jouer »\n"},
        {{"-x"}, "gammes : option inconnue « -x »\n"},
        {{"-jouer"}, "gammes : option inconnue « -jouer »\n"},
        {{"--help", "--jouer=3"}, "gammes : option inconnue « --jouer=3 »\n"},
        {{"Résultats.txt"}, "gammes : argument inattendu « Résultats.txt »\n"},
        {{"--version=2"}, "gammes : arguments incorrects ("},
        {{"--png", "bilan.png"}, "gammes : l'option --png ne va qu'avec --bilan\n"},
        {{"--bilan", "--png"}, "gammes : arguments incorrects ("},
        {{"--par-gamme"}, "gammes : l'option --par-gamme ne va qu'avec --bilan\n"},
        {{"--export", "a.csv", "--bilan"}, "gammes : l'option --export ne va pas avec --bilan\n"},
        {{"--export"}, "gammes : arguments incorrects ("},
    };
    for (const auto& wrong : cases) {
        const Outcome outcome = read(wrong.arguments);
        // All cases share the same expectations, so the arguments are added to each failure to
        // tell which case it was.
        const std::string label = wrong.arguments.join(' ').toStdString();
        EXPECT_EQ(outcome.commandLine.exitStatus, app::wrongCommandLineStatus) << label;
        EXPECT_TRUE(outcome.out.isEmpty()) << label;
        EXPECT_TRUE(outcome.err.startsWith(wrong.message)) << label << outcome.err.toStdString();
        // Whatever was wrong, the error text must close by pointing to the help.
        EXPECT_TRUE(outcome.err.endsWith(QStringLiteral("Pour l'aide : gammes --help\n"))) << label;
    }
}

} // namespace
