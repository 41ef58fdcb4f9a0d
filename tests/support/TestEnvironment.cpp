/*
 * The constructor points the platform's and the history's hooks at this object's clock, settings,
 * lists and MIDI recording; the destructor clears them before those members go. What the history
 * writes lands in a RecordedHistory shared by the environment and the stores it opens; its mutex
 * guards both lists. Notes are not collected as they sound: heardNotes works them out from the raw
 * messages when a test asks.
 */
#include "TestEnvironment.h"

#include "history/AnswerRecorder.h"
#include "platform/MessageBox.h"
#include "platform/midiout/MidiOut.h"

#include <mutex>

struct TestEnvironment::RecordedHistory {
    std::mutex mutex;
    std::vector<history::AnswerRecord> answers;
    std::vector<history::SeriesEnd> ends;
};

namespace {

// Keeps what it is handed, as the history's file would.
class RecordingAnswerStore final : public history::AnswerStore {
public:
    explicit RecordingAnswerStore(std::shared_ptr<TestEnvironment::RecordedHistory> history)
        : history_(std::move(history)) {}
    void record(const history::AnswerRecord& answer) override {
        const std::lock_guard lock(history_->mutex);
        history_->answers.push_back(answer);
    }
    void endSeries(const history::SeriesEnd& end) override {
        const std::lock_guard lock(history_->mutex);
        history_->ends.push_back(end);
    }
    // Keeps the order of recording and leaves out later tries at a question.
    std::vector<quiz::QuestionOutcome> firstAnswers() override {
        const std::lock_guard lock(history_->mutex);
        std::vector<quiz::QuestionOutcome> outcomes;
        for (const history::AnswerRecord& answer : history_->answers) {
            if (answer.firstAnswer) {
                outcomes.push_back({answer.level, answer.asked, answer.answered, answer.replays,
                                    answer.thinkSeconds});
            }
        }
        return outcomes;
    }

private:
    std::shared_ptr<TestEnvironment::RecordedHistory> history_;
};

} // namespace

TestEnvironment::TestEnvironment(MidiSetup midiSetup, QString decimalSeparator)
    : settings{std::move(decimalSeparator), QStringLiteral("%d/%m/%Y"), QStringLiteral("%H:%M:%S"),
               QByteArray()},
      history_(std::make_shared<RecordedHistory>()), previousHome_(qgetenv("HOME")),
      previousDataHome_(qgetenv("XDG_DATA_HOME")), previousConfigHome_(qgetenv("XDG_CONFIG_HOME")) {
    platform::setClock(&clock);
    platform::setRegionalSettings(&settings);
    platform::setMessageBoxHandler([this](const QString& text) { messages << text; });
    platform::setQuestionBoxHandler([this](const QString& question) {
        questions << question;
        return answerYes;
    });
    // midiSetup is captured by value because the provider may run after the constructor has
    // returned. NoDevice yields an empty list, OpenFails a listed device told to fail.
    platform::setMidiDeviceProvider([this, midiSetup] {
        platform::MidiDeviceList devices;
        if (midiSetup != MidiSetup::NoDevice) {
            devices.push_back(std::make_unique<platform::RecordingMidiDevice>(
                midi, midiSetup == MidiSetup::OpenFails));
        }
        return devices;
    });
    // The store holds its own share of the history, which therefore stays valid even if the store
    // outlives this environment.
    history::setAnswerStoreOpener([history = history_](const QString&, QString&) {
        return std::make_unique<RecordingAnswerStore>(history);
    });
    qputenv("HOME", home.path().toLocal8Bit());
    // Set as well as HOME, because values inherited from the session would take precedence over
    // it.
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
}

TestEnvironment::~TestEnvironment() {
    platform::setMidiDeviceProvider({});
    platform::setMessageBoxHandler({});
    platform::setQuestionBoxHandler({});
    platform::setRegionalSettings(nullptr);
    platform::setClock(nullptr);
    history::setAnswerStoreOpener({});
    qputenv("HOME", previousHome_);
    const auto restore = [](const char* name, const QByteArray& previous) {
        // qgetenv gives a null array for a variable that was not set; it is removed again rather
        // than left set and empty.
        if (previous.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, previous);
        }
    };
    restore("XDG_DATA_HOME", previousDataHome_);
    restore("XDG_CONFIG_HOME", previousConfigHome_);
}

std::vector<history::AnswerRecord> TestEnvironment::recordedAnswers() const {
    // The wait comes before the lock: a pending record needs this same mutex, so waiting while
    // holding it would never end.
    history::answerRecorder().waitUntilWritten();
    const std::lock_guard lock(history_->mutex);
    return history_->answers;
}

std::vector<history::SeriesEnd> TestEnvironment::recordedSeriesEnds() const {
    history::answerRecorder().waitUntilWritten();
    const std::lock_guard lock(history_->mutex);
    return history_->ends;
}

std::vector<HeardNote> TestEnvironment::heardNotes(std::size_t fromMessage) const {
    std::vector<HeardNote> notes;
    for (std::size_t i = fromMessage; i < midi->size(); ++i) {
        // The status is in the low byte, then the note, then the velocity: 0x643C90 is a Note On
        // for note 60 at velocity 100. A note with no Note Off keeps off at -1.
        const auto [message, sent, time] = (*midi)[i];
        const int status = message & 0xFF;
        const int note = (message >> 8) & 0x7F;
        if (status == 0x90 && ((message >> 16) & 0x7F) > 0) {
            notes.push_back({note, time, -1});
        } else if (status == 0x80) {
            // Searched newest first: if a pitch starts at 0 and again at 500, a Note Off at 700
            // ends the second.
            for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
                if (it->note == note && it->off < 0) {
                    it->off = time;
                    break;
                }
            }
        }
    }
    return notes;
}

std::vector<int> TestEnvironment::heardPitches(std::size_t fromMessage) const {
    std::vector<int> pitches;
    for (const HeardNote& note : heardNotes(fromMessage)) {
        pitches.push_back(note.note);
    }
    return pitches;
}
