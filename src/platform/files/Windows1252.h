// Text to and from Windows-1252 bytes, the character set of the results file.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The text in Windows-1252; each character that Windows-1252 lacks becomes "?".
QByteArray encodeWindows1252(const QString& text);
// True when Windows-1252 holds every character of text.
bool holdsInWindows1252(const QString& text);

// The text of Windows-1252 bytes; each byte that Windows-1252 leaves undefined
// (81, 8D, 8F, 90, 9D) becomes U+FFFD.
QString decodeWindows1252(const QByteArray& bytes);

} // namespace platform
