// Installs every seam of the platform for one test and removes them again:
// a virtual clock, a recording MIDI device (or none, or one that cannot be
// opened), fixed regional settings, and a message box and a question box
// that record their text (the question box answers as told), and an answer
// store that keeps what the history would write.
#pragma once

#include "VirtualClock.h"
#include "history/AnswerRecord.h"
#include "platform/RegionalSettings.h"
#include "platform/midiout/RecordingMidiDevice.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

enum class MidiSetup { Recording, NoDevice, OpenFails };

// One note as heard: its number, and when it started and ended (ms) by the
// stamps the embedded synthesizer places it by.
struct HeardNote {
    int note;
    double on;
    double off;
};

class TestEnvironment {
public:
    explicit TestEnvironment(MidiSetup midi = MidiSetup::Recording,
                             QString decimalSeparator = QStringLiteral("."));
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    VirtualClock clock;
    platform::RegionalSettings settings;
    std::shared_ptr<platform::MidiRecording> midi = std::make_shared<platform::MidiRecording>();
    QStringList messages;
    // Questions asked with AskYesNo, and the answer each gets ("Non" unless set).
    QStringList questions;
    bool answerYes = false;
    // A home directory of the test's own, set as HOME while it lives, with
    // the data and settings folders under it.
    QTemporaryDir home;

    // What the history was handed, once everything handed over is written.
    std::vector<history::AnswerRecord> recordedAnswers() const;
    std::vector<history::SeriesEnd> recordedSeriesEnds() const;

    // The notes of channel 1 from the recording: each Note On paired with its Note Off.
    std::vector<HeardNote> heardNotes(std::size_t fromMessage = 0) const;
    std::vector<int> heardPitches(std::size_t fromMessage = 0) const;

    // What the test's answer store was handed.
    struct RecordedHistory;

private:
    std::shared_ptr<RecordedHistory> history_;
    QByteArray previousHome_;
    QByteArray previousDataHome_;
    QByteArray previousConfigHome_;
};
