// Helpers for widget tests of the quiz: the level-1 scales as a listener
// knows them, and the answer button of each.
#pragma once

#include "TestEnvironment.h"
#include "ui/Unit1c.h"

#include <QPushButton>
#include <memory>
#include <vector>

// The program as main() starts it, on the seams of a test environment: the
// main window built, the sound module, then the window shown; torn down in
// the program's order (sound closed, then the window destroyed).
class RunningProgram {
public:
    explicit RunningProgram(MidiSetup midi = MidiSetup::Recording);
    // The program of a learner whose settings file holds these bytes.
    explicit RunningProgram(const QByteArray& settingsFile);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    TestEnvironment environment;
    std::unique_ptr<TForm1> form;

private:
    void start();
};

// A Qt Test class whose every test function runs on a freshly started program.
class ProgramTest : public QObject {
    Q_OBJECT

protected:
    // Ends the program and starts it afresh, for a test that tries one thing
    // several ways.
    void restartProgram();

    std::unique_ptr<RunningProgram> program;
    TestEnvironment* environment = nullptr;
    TForm1* form = nullptr;

private slots:
    void init();
    void cleanup();
};

// The four scales that are asked, as semitones above the tonic.
struct AskedScale {
    int type;
    const char* name;
    std::vector<int> semitones;
};
const std::vector<AskedScale>& askedScales();

// The notes a scale sounds as: up from the tonic to the octave and back down.
std::vector<int> upAndDown(const std::vector<int>& semitones, int tonic);

// The asked scale whose up-and-down rendering from some tonic in 55..78 is
// exactly these notes, with that tonic; type 0 when none is.
struct RecognisedScale {
    int type = 0;
    int tonic = 0;
};
RecognisedScale recogniseScale(const std::vector<int>& notes);

// The answer button of a scale type, on the one main window.
QPushButton* answerButton(int type);
