// The three feedback signals: rising after a right answer, falling after a
// wrong one, a burst of random high notes on giving up.
#include "midi/Umidi.h"

#include "platform/Random.h"

void TMidi::PlayCorrectSignal() {
    Midi->PlayNoteString(QStringLiteral("8687888990"), 50);
}

void TMidi::PlayWrongSignal() {
    Midi->PlayNoteString(QStringLiteral("3433323130"), 100);
}

void TMidi::PlayAbandonSignal() {
    for (int i = 0; i < AbandonNoteCount; ++i) {
        // Reseeded before every draw: each note depends on its own clock reading.
        platform::Randomize();
        const int note = AbandonLowestNote + platform::Random(AbandonNoteRange);
        Midi->PlayNote(static_cast<std::uint8_t>(note), AbandonNoteLength);
    }
}
