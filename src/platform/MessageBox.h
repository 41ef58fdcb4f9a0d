// The modal message box with one OK button. Tests install a handler that
// records the text instead of blocking.
#pragma once

#include <QString>
#include <functional>

namespace platform {

using MessageBoxHandler = std::function<void(const QString& text)>;

// Shows text in a modal box and returns when the user has dismissed it.
void ShowMessage(const QString& text);
// Installs a handler in place of the box (an empty one restores the box).
void setMessageBoxHandler(MessageBoxHandler handler);

} // namespace platform
