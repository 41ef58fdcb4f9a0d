/*
 * Starts and stops the whole program around a widget test, and identifies scales from the notes
 * played. ProgramTest owns one RunningProgram at a time and hands out plain pointers into it. On
 * the sound side, recogniseScale compares a list of notes with what upAndDown yields for each
 * asked scale and tonic.
 */
#include "QuizFixture.h"

#include "midi/Umidi.h"

#include <QDir>
#include <QFile>
#include <QTest>

RunningProgram::RunningProgram(MidiSetup midi) : environment(midi) {
    start();
}

RunningProgram::RunningProgram(const QByteArray& settingsFile) {
    const QString folder = environment.home.filePath(QStringLiteral(".config/" GAMMES_APP_ID));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/gammes.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(settingsFile) != settingsFile.size()) {
        qFatal("the settings file could not be written");
    }
    // Closing flushes the buffered bytes to disk before the program starts.
    file.close();
    start();
}

void RunningProgram::start() {
    form = std::make_unique<TForm1>();
    Umidi::initialization();
    form->prepareInstrument();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
        qFatal("the main window was not exposed");
    }
}

RunningProgram::~RunningProgram() {
    Umidi::finalization();
    form.reset();
}

void ProgramTest::init() {
    program = std::make_unique<RunningProgram>();
    environment = &program->environment;
    form = program->form.get();
}

void ProgramTest::cleanup() {
    program.reset();
}

void ProgramTest::restartProgram() {
    // The old program must be gone before init() builds the next, or two would exist at once.
    // Pointers taken from the old one, such as a button, are no longer valid afterwards.
    cleanup();
    init();
}

const std::vector<AskedScale>& askedScales() {
    static const std::vector<AskedScale> scales{
        {1, "Gamme Majeure habituelle", {0, 2, 4, 5, 7, 9, 11, 12}},
        {2, "Gamme mineure harmonique", {0, 2, 3, 5, 7, 8, 11, 12}},
        {3, "Gamme mineure mélodique ascendant", {0, 2, 3, 5, 7, 9, 11, 12}},
        {4, "Gamme mineure mélodique descendant", {0, 2, 3, 5, 7, 8, 10, 12}},
    };
    return scales;
}

// The top note sounds twice, once in each direction: the major scale from 60 ends its rise on 72
// and begins its fall on 72, 16 notes in all.
std::vector<int> upAndDown(const std::vector<int>& semitones, int tonic) {
    std::vector<int> notes;
    for (int step : semitones) {
        notes.push_back(tonic + step);
    }
    for (auto it = semitones.rbegin(); it != semitones.rend(); ++it) {
        notes.push_back(tonic + *it);
    }
    return notes;
}

RecognisedScale recogniseScale(const std::vector<int>& notes) {
    for (const AskedScale& scale : askedScales()) {
        for (int tonic = 55; tonic <= 78; ++tonic) {
            // Both length and order must agree, so a partial rendering is not recognised. The
            // first note fixes the tonic, and the four patterns differ, so at most one pair fits.
            if (upAndDown(scale.semitones, tonic) == notes) {
                return {scale.type, tonic};
            }
        }
    }
    return {};
}

QPushButton* answerButton(int type) {
    return Form1->answerButton(type);
}
