// Text to Windows-1252 bytes, the character set of the results file.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The text in Windows-1252; each character that Windows-1252 lacks becomes "?".
QByteArray encodeWindows1252(const QString& text);
// True when Windows-1252 holds every character of text.
bool holdsInWindows1252(const QString& text);

} // namespace platform
