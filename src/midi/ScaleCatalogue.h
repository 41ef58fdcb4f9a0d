// The scale catalogue: each scale code with its semitone string, and the note
// strings that a scale gives from a tonic.
#pragma once

#include <QString>
#include <cstdint>

namespace midi {

// The semitone string of a scale code ("maj" -> "0002040507091112"); the
// empty text for a text that is not exactly one of the seventeen codes.
QString semitoneString(const QString& code);

// The note string of a scale from a tonic, rising or falling.
QString ascendingNoteString(const QString& code, std::uint8_t tonic);
QString descendingNoteString(const QString& code, std::uint8_t tonic);

} // namespace midi
