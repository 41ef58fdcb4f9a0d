/*
 * Holds a text as a list of Windows-1252 lines without their endings and moves it to and from
 * disk, beside a few path helpers. Added text is encoded at once, whereas loaded bytes are stored
 * as they are. Saving ends each line with CR LF and writes a new file that replaces the old one
 * only when complete. Load and save failures are thrown as FileError, and failNextSaveAfter can
 * provoke one on purpose.
 */
#include "platform/TextFile.h"

#include "platform/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Negative means no failure is armed; 0 is a real count, failing the save before its first byte.
qint64 pendingSaveFailure = -1;

QString cannotCreate(const QString& path) {
    return QStringLiteral("Ne peut créer le fichier %1").arg(path);
}

QString cannotOpen(const QString& path) {
    return QStringLiteral("Ne peut ouvrir le fichier %1").arg(path);
}

QString writeFailed() {
    return QStringLiteral("Erreur d'écriture dans le flux");
}

// Makes the rename that replaced a file in directory survive a power cut.
void syncDirectory(const QString& directory) {
    const int descriptor = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
    // A directory that cannot be opened is passed over: the new file is already in place, so the
    // save still counts as done.
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

FileError::FileError(const QString& message) : std::runtime_error(message.toStdString()) {}

bool DirectoryExists(const QString& path) {
    return QFileInfo(path).isDir();
}

void CreateDir(const QString& path) {
    ::mkdir(QFile::encodeName(path).constData(), 0777);
}

bool FileExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

void TextLines::Add(const QString& text) {
    lines_.append(encodeWindows1252(text));
}

void TextLines::LoadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError(cannotOpen(path));
    }
    const QByteArray content = file.readAll();
    // A failed read must not pass for a short file: saving it would drop lines.
    if (file.error() != QFileDevice::NoError) {
        throw FileError(cannotOpen(path));
    }
    QList<QByteArray> loaded;
    const char* const end = content.constData() + content.size();
    const char* lineStart = content.constData();
    for (const char* p = lineStart; p != end; ++p) {
        if (*p != '\r' && *p != '\n') {
            continue;
        }
        loaded.append(QByteArray(lineStart, p - lineStart));
        // CR LF is one ending, a lone CR or LF too: "a\r\n\nb" gives "a", an empty line and "b".
        if (*p == '\r' && p + 1 != end && p[1] == '\n') {
            ++p;
        }
        lineStart = p + 1;
    }
    // Keeps a last line that has no ending; a file that ends with one gets no extra empty line,
    // and an empty file gives no lines.
    if (lineStart != end) {
        loaded.append(QByteArray(lineStart, end - lineStart));
    }
    // Replaced only here, after the last throw, so a failed load leaves the previous lines intact.
    lines_ = std::move(loaded);
}

void TextLines::SaveToFile(const QString& path) const {
    qsizetype size = 0;
    for (const QByteArray& line : lines_) {
        size += line.size() + 2;
    }
    QByteArray content;
    content.reserve(size);
    for (const QByteArray& line : lines_) {
        content.append(line);
        content.append("\r\n", 2);
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw FileError(cannotCreate(path));
    }
    if (pendingSaveFailure >= 0) {
        // With 100 armed and 40 bytes of content, 40 are written and the save still fails.
        // Disarming before the throw lets the next save run normally.
        const qint64 written = std::min<qint64>(pendingSaveFailure, content.size());
        pendingSaveFailure = -1;
        file.write(content.constData(), written);
        // After this, commit() discards the new file instead of renaming it, so the old one stays
        // as in a real failure.
        file.cancelWriting();
        file.commit();
        throw FileError(writeFailed());
    }
    // commit() flushes, syncs the new file to disk and renames it over the
    // old one; on any failure the new file is removed and the old one stays.
    if (file.write(content) != content.size() || !file.commit()) {
        throw FileError(writeFailed());
    }
    syncDirectory(QFileInfo(path).absolutePath());
}

void failNextSaveAfter(qint64 byteCount) {
    pendingSaveFailure = byteCount;
}

} // namespace platform
