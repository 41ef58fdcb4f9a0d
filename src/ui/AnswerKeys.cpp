/*
 * Turns a raw key press into an answer number or an action: keyMeaning rejects modified, repeated
 * and non-letter keys, then searches the answer rows, then the action letters.
 */
#include "ui/AnswerKeys.h"

#include <algorithm>

namespace ui {

KeyMeaning keyMeaning(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    if (autoRepeat || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return {};
    }
    // Qt gives a letter key the code of its capital, whatever the case typed.
    if (key < Qt::Key_A || key > Qt::Key_Z) {
        return {};
    }
    const char letter = static_cast<char>('A' + (key - Qt::Key_A));
    if (const auto* found = std::find(AnswerKeys.begin(), AnswerKeys.end(), letter);
        found != AnswerKeys.end()) {
        // The place in AnswerKeys gives the type, counted from 1: 'S' stands at index 8 and yields
        // 9.
        return {KeyCommand::Answer, static_cast<int>(found - AnswerKeys.begin()) + 1};
    }
    // Reached only by letters that are not in AnswerKeys.
    switch (letter) {
    case AskKey:
        return {KeyCommand::Ask, 0};
    case ReplayKey:
        return {KeyCommand::Replay, 0};
    case GiveUpKey:
        return {KeyCommand::GiveUp, 0};
    case ContrastKey:
        return {KeyCommand::Contrast, 0};
    case SlowReplayKey:
        return {KeyCommand::SlowReplay, 0};
    default:
        return {};
    }
}

QString keyDescription(char key) {
    return QStringLiteral("Touche ") + QLatin1Char(key);
}

} // namespace ui
