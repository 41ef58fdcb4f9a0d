/*
 * Turns a scale code and a tonic into a string of two-digit MIDI notes and plays it. The catalogue
 * supplies semitone offsets, noteString adds the tonic to them in rising or falling order, and
 * PlayNoteString reads the result back into PlayNote. Both stages parse with pairValue, so they
 * depend on the same two-digit format.
 */
#include "midi/ScaleCatalogue.h"

#include "midi/Umidi.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace midi {
namespace {

constexpr std::array<std::pair<const char*, const char*>, 17> Catalogue{{
    {"maj", "0002040507091112"},
    {"harm", "0002030507081112"},
    {"asc", "0002030507091112"},
    {"desc", "0002030507081012"},
    {"tons", "00020406081012"},
    {"penta", "000204070912"},
    {"mre", "0002030507091012"},
    {"msol", "0002040507091012"},
    {"mfa", "0002040607091112"},
    {"mmi", "0001030507081012"},
    {"majh", "0002040507081112"},
    {"bart", "0002040607091012"},
    {"mess2", "000103040607091012"},
    {"mess3", "00020304060708101112"},
    {"mess4", "000102050607081112"},
    {"mess5", "00010506071112"},
    {"chrom", "00010203040506070809101112"},
}};

// Converts one two-character pair to its decimal value; a pair that is not
// two decimal digits stops the playback with an error for the caller.
int pairValue(const QString& text, qsizetype start) {
    const QString pair = text.mid(start, 2);
    bool ok = false;
    const int value = pair.toInt(&ok, 10);
    // toInt also accepts a sign, so without the digit tests "+5" would pass as 5.
    if (!ok || !pair.at(0).isDigit() || !pair.at(1).isDigit()) {
        throw std::invalid_argument(
            QStringLiteral("'%1' n'est pas un nombre entier valide").arg(pair).toStdString());
    }
    return value;
}

QString noteString(const QString& code, std::uint8_t tonic, bool descending) {
    const QString semitones = semitoneString(code);
    const qsizetype pairs = semitones.size() / 2;
    QString notes;
    for (qsizetype k = 0; k < pairs; ++k) {
        const qsizetype pair = descending ? pairs - 1 - k : k;
        // The sum is not padded, and PlayNoteString splits the text every two characters, so each
        // sum must have two digits: with offsets from 0 to 12, the tonic must lie in 10 to 87.
        // "maj" from 60 gives "6062646567697172".
        notes += QString::number(pairValue(semitones, 2 * pair) + tonic);
    }
    return notes;
}

} // namespace

QString semitoneString(const QString& code) {
    for (const auto& [name, semitones] : Catalogue) {
        if (code == QLatin1String(name)) {
            return QLatin1String(semitones);
        }
    }
    return {};
}

QString ascendingNoteString(const QString& code, std::uint8_t tonic) {
    return noteString(code, tonic, false);
}

QString descendingNoteString(const QString& code, std::uint8_t tonic) {
    return noteString(code, tonic, true);
}

} // namespace midi

void TMidi::PlayNoteString(const QString& notes, std::int32_t duration) {
    const Playing playing(*this);
    // An odd last character is dropped. A bad pair throws only when its turn comes, after the
    // notes before it have played.
    const qsizetype pairs = notes.size() / 2;
    for (qsizetype k = 0; k < pairs; ++k) {
        PlayNote(static_cast<std::uint8_t>(midi::pairValue(notes, 2 * k)), duration);
    }
}

void TMidi::PlayScaleUp(const QString& code, std::uint8_t tonic, std::int32_t duration) {
    // A signal may have left channel 1 on the piano.
    useProgram(scaleProgram_);
    PlayNoteString(midi::ascendingNoteString(code, tonic), duration);
}

void TMidi::PlayScaleDown(const QString& code, std::uint8_t tonic, std::int32_t duration) {
    useProgram(scaleProgram_);
    PlayNoteString(midi::descendingNoteString(code, tonic), duration);
}

void TMidi::PlayScale(const QString& code, std::uint8_t tonic, std::int32_t duration) {
    // Held across both halves, so that the falling scale continues the rising one's timeline with
    // no wait between them.
    const Playing playing(*this);
    Midi->PlayScaleUp(code, tonic, duration);
    Midi->PlayScaleDown(code, tonic, duration);
}
