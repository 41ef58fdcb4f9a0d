/*
 * Turns the program's arguments into a CommandLine value that either carries an exit status, its
 * text already written, or the options to go on with and no text at all. The options are constants
 * built once and gathered in one list, which feeds both the parser and the help text, so the two
 * cannot disagree. Reading goes from parser errors to stray arguments, then help and version, then
 * combinations that exclude each other, and the first case that applies decides. The values are
 * copied into the result only after these checks.
 */
#include "app/CommandLine.h"

#include "ui/AnswerKeys.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QTextStream>

#include <cstdio>

namespace app {

namespace {

const QString programName = QStringLiteral("gammes");
const QString programVersion = QStringLiteral(GAMMES_VERSION);

const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("Affiche cette aide et quitte."));
const QCommandLineOption
    versionOption({QStringLiteral("v"), QStringLiteral("version")},
                  QStringLiteral("Affiche la version du programme et quitte."));

const QCommandLineOption
    bilanOption(QStringLiteral("bilan"),
                QStringLiteral("Montre le bilan : vos notes série après série, en graphique."));
// The value name in the third argument is what makes the parser demand a value; the options
// without one are plain flags.
const QCommandLineOption
    pngOption(QStringLiteral("png"),
              QStringLiteral("Avec --bilan : enregistre le graphique dans l'image PNG FICHIER "
                             "(1200 × 600) sans ouvrir de fenêtre."),
              QStringLiteral("FICHIER"));

const QCommandLineOption
    perScaleOption(QStringLiteral("par-gamme"),
                   QStringLiteral("Avec --bilan : ouvre le bilan sur la vue par gamme (réussite, "
                                  "confusions, gammes à travailler)."));
// The "-" of the help text gets no special treatment here: it is passed on in exportPath as typed.
const QCommandLineOption
    exportOption(QStringLiteral("export"),
                 QStringLiteral("Écrit toutes les réponses enregistrées dans FICHIER au format "
                                "CSV (- : sur la sortie standard) et quitte."),
                 QStringLiteral("FICHIER"));

const QCommandLineOption
    targetedOption(QStringLiteral("entrainement"),
                   QStringLiteral("Commence par un entraînement ciblé : les gammes que vous "
                                  "confondez reviennent plus souvent (ouvert avec le niveau 2)."));

// The list copies the options when it is initialized, so it must stay below them. Its order is the
// order of the rows in the help.
const QList<QCommandLineOption> options{helpOption,     versionOption, bilanOption,   pngOption,
                                        perScaleOption, exportOption,  targetedOption};

// "-h, --help" for the help's option column.
QString optionNamesText(const QCommandLineOption& option) {
    // A one-letter name gets one dash and a longer one two; an option with a value ends with the
    // value's name, as in "--png FICHIER".
    QStringList names;
    for (const QString& name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    const QString text = names.join(QStringLiteral(", "));
    return option.valueName().isEmpty() ? text : text + u' ' + option.valueName();
}

QString helpText() {
    QString text =
        QStringLiteral("Utilisation : %1 [options]\n"
                       "Reconnaissance auditive de gammes : le programme joue une gamme, "
                       "vous la nommez.\n"
                       "Les résultats de chaque série s'ajoutent au fichier "
                       "~/Varendal/Résultats.txt ;\n"
                       "chaque réponse s'enregistre dans "
                       "~/.local/share/" GAMMES_APP_ID "/historique.sqlite.\n\n"
                       "Options :\n")
            .arg(programName);
    // The widest option column must be known before the first row is padded, hence two passes.
    // "--export FICHIER" sets it at 16 characters, so "--bilan" gets nine spaces of padding before
    // the two that separate the columns.
    qsizetype width = 0;
    for (const QCommandLineOption& option : options)
        width = qMax(width, optionNamesText(option).size());
    for (const QCommandLineOption& option : options)
        text += QStringLiteral("  %1  %2\n")
                    .arg(optionNamesText(option).leftJustified(width), option.description());
    QStringList answerKeys;
    for (const char key : ui::AnswerKeys)
        answerKeys << QString(QLatin1Char(key));
    // Each chained arg fills the lowest-numbered marker left, so the calls must keep the order of
    // the numbers.
    text += QStringLiteral("\nTouches :\n"
                           "  %1  les seize réponses, ligne par ligne des boutons\n"
                           "  %2 nouvelle question, %3 réécouter, %4 abandonner\n"
                           "  en entraînement ciblé : %5 écouter votre réponse après une erreur, "
                           "%6 réécouter lentement\n")
                .arg(answerKeys.join(u' '))
                .arg(QLatin1Char(ui::AskKey))
                .arg(QLatin1Char(ui::ReplayKey))
                .arg(QLatin1Char(ui::GiveUpKey))
                .arg(QLatin1Char(ui::ContrastKey))
                .arg(QLatin1Char(ui::SlowReplayKey));
    text += QStringLiteral(
        "\nProgression :\n"
        "  Au départ, seul le premier niveau (quatre gammes) est ouvert. Un niveau est\n"
        "  acquis quand chacune de ses gammes a été posée au moins six fois à ce niveau\n"
        "  ou au-dessus, avec au moins cinq bonnes réponses du premier coup sur les six\n"
        "  dernières ; il ouvre le niveau suivant (le premier ouvre aussi « Rapide » et\n"
        "  « Choix du timbre »). Ce qui est ouvert, et vos derniers choix, sont gardés\n"
        "  dans ~/.config/" GAMMES_APP_ID "/gammes.conf ([Progression] niveaux=1..5,\n"
        "  rapide=, timbre= ; [Choix] niveau=, vitesse=lent|rapide, instrument=).\n");
    return text;
}

// The argument as the user typed it, for the first option the parser did not know.
QString firstUnknownArgument(const QStringList& arguments, const QStringList& unknownNames) {
    // The parser reports bare names, so each argument is cut down to one before comparing:
    // "--foo=3" becomes "foo", and a match returns "--foo=3" whole. The first element is skipped
    // because it is the program's name.
    for (const QString& argument : arguments.mid(1)) {
        // The parser takes everything after "--" as positional, so no unknown option can follow.
        if (argument == QStringLiteral("--"))
            break;
        QString name = argument;
        while (name.startsWith(u'-'))
            name.remove(0, 1);
        name = name.section(u'=', 0, 0);
        // The dash test keeps a plain word from matching: with "foo --foo", the second is
        // returned.
        if (argument.startsWith(u'-') && unknownNames.contains(name))
            return argument;
    }
    // With no match, the parser's own first name serves; value gives an empty string if the list
    // is empty.
    return unknownNames.value(0);
}

// A command line that ends the program at once with status.
CommandLine endingWith(int status) {
    CommandLine commandLine;
    commandLine.exitStatus = status;
    return commandLine;
}

CommandLine wrongCommandLine(QTextStream& err, const QString& problem) {
    err << programName << " : " << problem << '\n'
        << QStringLiteral("Pour l'aide : %1 --help\n").arg(programName);
    err.flush();
    return endingWith(wrongCommandLineStatus);
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    // Makes "-bilan" read as "--bilan" rather than as five one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);
    // Unlike process, parse returns on an error instead of ending the program, which leaves the
    // wording and the status to this function.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return wrongCommandLine(err, QStringLiteral("option inconnue « %1 »")
                                             .arg(firstUnknownArgument(arguments, unknown)));
        // Reached when the names are known but their use is wrong, such as "--png" last with no
        // value.
        return wrongCommandLine(
            err, QStringLiteral("arguments incorrects (%1)").arg(parser.errorText()));
    }
    if (!parser.positionalArguments().isEmpty())
        return wrongCommandLine(
            err,
            QStringLiteral("argument inattendu « %1 »").arg(parser.positionalArguments().first()));
    // Help comes before the combination checks, so "--png x --help" still prints it; an unknown
    // option or a stray argument beside it has already been refused.
    if (parser.isSet(helpOption)) {
        out << helpText();
        out.flush();
        return endingWith(0);
    }
    if (parser.isSet(versionOption)) {
        out << programName << ' ' << programVersion << '\n';
        out.flush();
        return endingWith(0);
    }
    // From here on, a combination that passes has --png and --par-gamme only with --bilan,
    // --export only without it, and --entrainement with none of the four.
    if (parser.isSet(pngOption) && !parser.isSet(bilanOption))
        return wrongCommandLine(err, QStringLiteral("l'option --png ne va qu'avec --bilan"));
    if (parser.isSet(perScaleOption) && !parser.isSet(bilanOption))
        return wrongCommandLine(err, QStringLiteral("l'option --par-gamme ne va qu'avec --bilan"));
    if (parser.isSet(exportOption) && parser.isSet(bilanOption))
        return wrongCommandLine(err, QStringLiteral("l'option --export ne va pas avec --bilan"));
    if (parser.isSet(targetedOption) && (parser.isSet(exportOption) || parser.isSet(bilanOption)))
        return wrongCommandLine(
            err, QStringLiteral("l'option --entrainement ne va ni avec --bilan ni avec --export"));
    CommandLine commandLine;
    commandLine.bilan = parser.isSet(bilanOption);
    commandLine.perScale = parser.isSet(perScaleOption);
    commandLine.targeted = parser.isSet(targetedOption);
    // Tested first because value returns an empty string for an option not given, which would make
    // the path look present.
    if (parser.isSet(pngOption))
        commandLine.pngPath = parser.value(pngOption);
    if (parser.isSet(exportOption))
        commandLine.exportPath = parser.value(exportOption);
    return commandLine;
}

CommandLine readCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    // Arguments arrive in the locale's encoding. argv[0] is kept because the parser and
    // firstUnknownArgument both skip the first element.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return readCommandLine(arguments, out, err);
}

} // namespace app
