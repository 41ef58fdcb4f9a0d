// The quiz's process-wide state: the current question, the series, the
// question order, the level and the speed. All start at zero; the window's
// creation handler and init give them their start values.
#pragma once

#include "quiz/Real48.h"

#include <array>
#include <cstdint>

namespace quiz {

// Current question.
extern int ScaleType;
extern int Tonic;
extern int NoteDuration;
extern bool QuestionOpen;
// The last clock reading of maj: a steady second stamp, in seconds.
extern Real48 NowSeconds;

// The series.
extern std::int32_t QuestionCount;
extern std::int32_t CorrectCount;
extern std::int32_t WrongCount;
extern std::int32_t AbandonCount;
extern Real48 Grade;
extern Real48 TotalThinkTime;
// When the current or last question was put and closed (steady second stamps).
extern Real48 StartSeconds;
extern Real48 EndSeconds;

// The question order: entries 1..40 (index 0 unused).
inline constexpr int OrderSize = 40;
inline constexpr int Unfilled = 100;
extern std::array<int, OrderSize + 1> Order;
extern int OrderPos;

// Settings.
extern std::int32_t Level;
extern std::int32_t Speed;
// The levels the learner has opened, 1..5: their answer buttons can be
// pressed and their scales are asked. One until the learner earns more.
extern int OpenLevels;

// Grade's value while a series has no mark.
inline constexpr long double NoMark = 21;

} // namespace quiz
