#include "platform/files/TextFile.h"

#include "platform/files/Windows1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

qint64 pendingSaveFailure = -1;

constexpr qsizetype RoomForAddedLines = 4096;
constexpr int MaxSymlinkDepth = 40;

// Makes the rename that replaced a file in directory survive a power cut.
void syncDirectory(const QString& directory) {
    const int descriptor = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// Where the save of path lands: the file at the end of its chain of symlinks,
// or path itself when it is no symlink.
QString symlinkTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < MaxSymlinkDepth && info.isSymLink(); ++depth) {
        info.setFile(info.symLinkTarget());
    }
    return info.filePath();
}

} // namespace

QByteArray WithCrLfLineEnds(const QByteArray& text) {
    QByteArray ended;
    // Room for the ends of a last line and the series line added after the
    // load, so that neither copies the whole text again.
    ended.reserve(text.size() + RoomForAddedLines);
    const char* p = text.constData();
    const char* const end = p + text.size();
    // The next CR and the next LF at or after p, found by memchr and kept
    // until p passes them, so each byte is searched once.
    const auto next = [end](const char* from, char byte) {
        const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
        return found != nullptr ? static_cast<const char*>(found) : end;
    };
    const char* nextCr = next(p, '\r');
    const char* nextLf = next(p, '\n');
    while (p != end) {
        if (nextCr < p) {
            nextCr = next(p, '\r');
        }
        if (nextLf < p) {
            nextLf = next(p, '\n');
        }
        const char* lineEnd = std::min(nextCr, nextLf);
        ended.append(p, lineEnd - p);
        ended.append("\r\n", 2);
        if (lineEnd == end) {
            break;
        }
        p = lineEnd + 1;
        if (*lineEnd == '\r' && p != end && *p == '\n') {
            ++p;
        }
    }
    return ended;
}

FileError::FileError(const QString& message) : std::runtime_error(message.toStdString()) {}

FileError FileError::cannotCreate(const QString& path) {
    return FileError(QStringLiteral("Ne peut créer le fichier %1").arg(path));
}

FileError FileError::cannotOpen(const QString& path) {
    return FileError(QStringLiteral("Ne peut ouvrir le fichier %1").arg(path));
}

FileError FileError::writeFailed() {
    return FileError(QStringLiteral("Erreur d'écriture dans le flux"));
}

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

void RequireRegularFileOrMissing(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        throw FileError::cannotOpen(path);
    }
}

void RemoveStaleSaveCopies(const QString& path, std::chrono::seconds olderThan) {
    const QFileInfo target(symlinkTarget(path));
    const QRegularExpression copyName(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(target.fileName())));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-olderThan.count());
    const QDir directory = target.absoluteDir();
    const QStringList candidates =
        directory.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QString& name : candidates) {
        const QFileInfo copy(directory.filePath(name));
        if (copyName.match(name).hasMatch() && copy.isFile() &&
            copy.lastModified().toUTC() < before) {
            QFile::remove(copy.filePath());
        }
    }
}

void TextLines::Add(const QString& text) {
    text_.append(encodeWindows1252(text));
    text_.append("\r\n", 2);
}

QByteArray ReadRegularFile(const QString& path) {
    // Opened without blocking and checked on the open descriptor, so that a
    // FIFO or device put in place after any earlier test is never waited on.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        throw FileError::cannotOpen(path);
    }
    QFile file;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw FileError::cannotOpen(path);
    }
    const QByteArray content = file.readAll();
    // A failed read must not pass for a short file: saving it would drop lines.
    if (file.error() != QFileDevice::NoError) {
        throw FileError::cannotOpen(path);
    }
    return content;
}

void TextLines::LoadFromFile(const QString& path) {
    text_ = WithCrLfLineEnds(ReadRegularFile(path));
}

void TextLines::SaveToFile(const QString& path) const {
    const QString target = symlinkTarget(path);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        throw FileError::cannotCreate(path);
    }
    if (pendingSaveFailure >= 0) {
        const qint64 written = std::min<qint64>(pendingSaveFailure, text_.size());
        pendingSaveFailure = -1;
        file.write(text_.constData(), written);
        file.cancelWriting();
        file.commit();
        throw FileError::writeFailed();
    }
    // commit() syncs the new file to the disk before it renames it over the
    // old one, or removes it on any failure.
    if (file.write(text_) != text_.size()) {
        throw FileError::writeFailed();
    }
    // The rename replaces whatever holds the name by then: never a FIFO,
    // device or directory that took the file's place since it was read.
    struct stat status {};
    if (::stat(QFile::encodeName(target).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        throw FileError::cannotOpen(path); // the new file goes with file's destruction
    }
    if (!file.commit()) {
        throw FileError::writeFailed();
    }
    syncDirectory(QFileInfo(target).absolutePath());
}

void failNextSaveAfter(qint64 byteCount) {
    pendingSaveFailure = byteCount;
}

} // namespace platform
