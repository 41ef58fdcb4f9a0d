// The fixed texts of a series line of the results file, shared by the line's
// writer and its reader.
#pragma once

#include <QStringView>
#include <cstdint>

namespace results {

inline constexpr QStringView SeriesTitle = u" Reconnaissance auditive de Gammes ";
inline constexpr QStringView QuestionsLabel = u", Questions: ";
inline constexpr QStringView CorrectLabel = u", Justes: ";
inline constexpr QStringView WrongLabel = u", Fausses: ";
inline constexpr QStringView AbandonLabel = u", Abandons: ";
inline constexpr QStringView SpeedLabel = u", Rapidité: ";
inline constexpr QStringView SpeedUnit = u" sec.";
inline constexpr QStringView MarkLabel = u", Note: ";
inline constexpr QStringView NoMarkText = u", Pas de notation";

// The levels a line can name, 1 to 5.
inline constexpr std::int32_t LowestLevel = 1;
inline constexpr std::int32_t HighestLevel = 5;

// How many scales a level asks about (", 4 gammes" for level 1); other values
// name no level and give an empty text.
QStringView levelText(std::int32_t level);

} // namespace results
