// The keys of the main window. The sixteen answers take the two letter rows
// E R T Y U I O P and S D F G H J K L, which stand at the same places on
// AZERTY and QWERTY keyboards: read left to right, the keys follow the
// answer buttons read line by line (E and R the first line's left and right
// buttons, T and Y the second's, ... K and L the eighth's), so each line of
// buttons is a pair of neighbouring keys. The question's three actions take
// keys of the bottom row, also the same on both: N a new question, B the
// scale again ("bis"), X give up.
#pragma once

#include <QString>
#include <Qt>
#include <array>

namespace ui {

inline constexpr std::array<char, 16> AnswerKeys{'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P',
                                                 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L'};
inline constexpr char AskKey = 'N';
inline constexpr char ReplayKey = 'B';
inline constexpr char GiveUpKey = 'X';
// In a targeted practice: C plays the scale the learner named beside the one
// asked ("comparer"), V replays the question at half speed. Both stand at the
// same places on AZERTY and QWERTY keyboards too.
inline constexpr char ContrastKey = 'C';
inline constexpr char SlowReplayKey = 'V';

enum class KeyCommand { None, Answer, Ask, Replay, GiveUp, Contrast, SlowReplay };

struct KeyMeaning {
    KeyCommand command = KeyCommand::None;
    int scaleType = 0; // 1..16 for an answer
};

// What a key press means: letters in either case, with or without Shift or
// Caps Lock; nothing with Ctrl, Alt or Meta held, nor for a key that repeats
// because it is held down.
KeyMeaning keyMeaning(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

// "Touche E": how a button's accessible description names its key.
QString keyDescription(char key);

} // namespace ui
