// The notes of a question: the range its tonic is drawn from, and the note
// lengths of the two speeds.
#pragma once

namespace quiz {

constexpr int SlowNoteLength = 400;
constexpr int FastNoteLength = 180;
constexpr int LowestTonic = 55;
constexpr int TonicRange = 24; // 55..78

} // namespace quiz
