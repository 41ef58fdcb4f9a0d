#include "TestEnvironment.h"

#include "platform/MessageBox.h"
#include "platform/midiout/MidiOut.h"

TestEnvironment::TestEnvironment(MidiSetup midiSetup, QString decimalSeparator)
    : settings{std::move(decimalSeparator), QStringLiteral("%d/%m/%Y"), QStringLiteral("%H:%M:%S"),
               QByteArray()},
      previousHome_(qgetenv("HOME")) {
    platform::setClock(&clock);
    platform::setRegionalSettings(&settings);
    platform::setMessageBoxHandler([this](const QString& text) { messages << text; });
    platform::setQuestionBoxHandler([this](const QString& question) {
        questions << question;
        return answerYes;
    });
    platform::setMidiDeviceProvider([this, midiSetup] {
        platform::MidiDeviceList devices;
        if (midiSetup != MidiSetup::NoDevice) {
            devices.push_back(std::make_unique<platform::RecordingMidiDevice>(
                midi, midiSetup == MidiSetup::OpenFails));
        }
        return devices;
    });
    qputenv("HOME", home.path().toLocal8Bit());
}

TestEnvironment::~TestEnvironment() {
    platform::setMidiDeviceProvider({});
    platform::setMessageBoxHandler({});
    platform::setQuestionBoxHandler({});
    platform::setRegionalSettings(nullptr);
    platform::setClock(nullptr);
    qputenv("HOME", previousHome_);
}

std::vector<HeardNote> TestEnvironment::heardNotes(std::size_t fromMessage) const {
    std::vector<HeardNote> notes;
    for (std::size_t i = fromMessage; i < midi->size(); ++i) {
        const auto [message, time] = (*midi)[i];
        const int status = message & 0xFF;
        const int note = (message >> 8) & 0x7F;
        if (status == 0x90 && ((message >> 16) & 0x7F) > 0) {
            notes.push_back({note, time, -1});
        } else if (status == 0x80) {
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
