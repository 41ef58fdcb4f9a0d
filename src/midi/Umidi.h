// The sound class TMidi and its one instance Midi: the MIDI output device,
// the scale catalogue with its playback, and the three feedback signals.
#pragma once

#include "midi/Instruments.h"

#include <QString>
#include <cstdint>

class TMidi {
public:
    // Builds the object and opens the output (OpenDevice); OpenResult keeps the outcome.
    static TMidi* Create();

    std::int32_t OpenDevice();
    void SendShortMessage(std::uint32_t message);
    void AllNotesOff(std::uint8_t channel);
    void PlayNote(std::uint8_t note, std::int32_t duration);
    // Silences the sixteen channels, closes the output and frees the object.
    void CloseDevice();

    void PlayNoteString(const QString& notes, std::int32_t duration);
    void PlayScaleUp(const QString& code, std::uint8_t tonic, std::int32_t duration);
    void PlayScaleDown(const QString& code, std::uint8_t tonic, std::int32_t duration);
    void PlayScale(const QString& code, std::uint8_t tonic, std::int32_t duration);

    void PlayCorrectSignal();
    void PlayWrongSignal();
    void PlayAbandonSignal();

    // The instrument the scales are played with: a program of
    // midi::instruments(); any other program gives the piano. The signals
    // always sound on the piano. Until another instrument is chosen, nothing
    // is sent for it.
    void SetInstrument(int program);
    int CurrentInstrument() const { return scaleProgram_; }

    std::uint32_t Handle = 0;
    std::int32_t OpenResult = 0;

private:
    // Held by each playing function. Notes are sent ahead of their time when
    // the device wants them so; the outermost playing returns only when its
    // last note ends on the timeline, so that what follows it (the next
    // question's think time, a screen reader's announcement) waits for the
    // sound as before.
    class Playing {
    public:
        explicit Playing(TMidi& midi);
        ~Playing();
        Playing(const Playing&) = delete;
        Playing& operator=(const Playing&) = delete;

    private:
        TMidi& midi_;
    };

    TMidi() = default;
    ~TMidi() = default;

    // Where the next note starts: where the last one ended when it follows
    // on, else now.
    double nextNoteStartMs() const;
    // Sleeps until the clock reaches `ms` (not at all when it has passed).
    static void sleepUntil(double ms);

    // Sets channel 1 to the program and its volume, unless it has them already.
    void useProgram(std::uint8_t program);

    // Where the last note played ended, by the clock's stamps.
    double timelineEndMs_ = -1e300;
    int playingDepth_ = 0;
    // The scales' instrument, and the one channel 1 was last set to (the
    // piano, which every channel has when the device opens).
    std::uint8_t scaleProgram_ = midi::PianoProgram;
    std::uint8_t channelProgram_ = midi::PianoProgram;
    bool samplesKept_ = false;
};

// The give-up burst: ten short notes, each drawn from 72..95.
constexpr int AbandonNoteCount = 10;
constexpr int AbandonLowestNote = 72;
constexpr int AbandonNoteRange = 24;
constexpr int AbandonNoteLength = 50;

// The program's one sound object, from the sound module's start to its end.
extern TMidi* Midi;

namespace Umidi {
// Module start: creates Midi and opens the output (before the main window).
void initialization();
// Module end: closes Midi (after the message loop has ended).
void finalization();
} // namespace Umidi
