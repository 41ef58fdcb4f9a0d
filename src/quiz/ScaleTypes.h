// The sixteen scale types of the quiz: name, scale code, level, and how many
// types each level shows.
#pragma once

#include <QString>
#include <array>

namespace quiz {

inline constexpr int ScaleTypeCount = 16;

// Entry L (1..5) is the number of scale types whose answer buttons level L shows.
inline constexpr std::array<int, 6> ScalesPerLevel{0, 4, 6, 10, 12, 16};

// The caption of the type's answer button, also shown on giving up;
// the empty text outside 1..16.
QString scaleName(int type);
// The scale code that plays the type; the empty text outside 1..16.
QString scaleCode(int type);

} // namespace quiz
