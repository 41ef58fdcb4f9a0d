// The modal message box with one OK button, and the question box with "Oui"
// and "Non". Tests install handlers that record the text (and answer the
// question) instead of blocking.
#pragma once

#include <QString>
#include <functional>

namespace platform {

using MessageBoxHandler = std::function<void(const QString& text)>;
using QuestionBoxHandler = std::function<bool(const QString& question)>;

// Shows text in a modal box and returns when the user has dismissed it.
void ShowMessage(const QString& text);
// Installs a handler in place of the box (an empty one restores the box).
void setMessageBoxHandler(MessageBoxHandler handler);

// Asks question in a modal box with the buttons "Oui" and "Non"; true when
// the user chose "Oui". Closing the box answers "Non".
bool AskYesNo(const QString& question);
// Installs a handler in place of the question box (an empty one restores it).
void setQuestionBoxHandler(QuestionBoxHandler handler);

} // namespace platform
