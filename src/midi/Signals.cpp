// The three feedback signals: rising after a right answer, falling after a
// wrong one, a burst of random high notes on giving up; all on the piano,
// whatever instrument plays the scales.
#include "midi/Umidi.h"

#include "platform/Clock.h"
#include "platform/Random.h"

#include <algorithm>
#include <cmath>

void TMidi::PlayCorrectSignal() {
    useProgram(midi::PianoProgram);
    Midi->PlayNoteString(QStringLiteral("8687888990"), 50);
}

void TMidi::PlayWrongSignal() {
    useProgram(midi::PianoProgram);
    Midi->PlayNoteString(QStringLiteral("3433323130"), 100);
}

void TMidi::PlayAbandonSignal() {
    const Playing playing(*this);
    useProgram(midi::PianoProgram);
    platform::Clock& clock = platform::clock();
    for (int i = 0; i < AbandonNoteCount; ++i) {
        // Reseeded before every draw: each note depends on its own clock
        // reading, the time of day at which it starts (notes sent ahead of
        // their time are drawn before it comes).
        const double ahead = nextNoteStartMs() - clock.monotonicMilliseconds();
        platform::RandSeed(static_cast<std::uint32_t>(platform::utcMillisecondsOfDay() +
                                                      std::max(0.0, std::round(ahead))));
        const int note = AbandonLowestNote + platform::Random(AbandonNoteRange);
        Midi->PlayNote(static_cast<std::uint8_t>(note), AbandonNoteLength);
    }
}
