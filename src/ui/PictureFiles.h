// The names of the picture files that the build draws (resources/) and the
// program loads from its resources (Glyphs.cpp).
#pragma once

namespace pictureFiles {

inline constexpr char questionMark[] = "question-mark.png";
inline constexpr char stop[] = "stop.png";
inline constexpr char loudspeaker[] = "loudspeaker.png";
inline constexpr char exitCross[] = "exit-cross.png";
inline constexpr char programIcon[] = "program-icon.png";

} // namespace pictureFiles
