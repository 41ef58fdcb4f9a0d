/*
 * Defines the quiz's shared variables; OrderPos starts on the unused entry 0, so permuteOrder must
 * run before the first drawScaleType.
 */
#include "quiz/QuizState.h"

namespace quiz {

int ScaleType = 0;
int Tonic = 0;
int NoteDuration = 0;
bool QuestionOpen = false;
Real48 NowSeconds;

std::int32_t QuestionCount = 0;
std::int32_t CorrectCount = 0;
std::int32_t WrongCount = 0;
std::int32_t AbandonCount = 0;
Real48 Grade;
Real48 TotalThinkTime;
Real48 StartSeconds;
Real48 EndSeconds;

std::array<int, OrderSize + 1> Order{};
int OrderPos = 0;

std::int32_t Level = 0;
std::int32_t Speed = 0;
int OpenLevels = 1;

} // namespace quiz
