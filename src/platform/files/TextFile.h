// The file system as the results log uses it: directory and file tests, one-level
// directory creation, and a list of lines loaded from and saved to a whole file
// in Windows-1252 with CR LF line ends. Saving replaces the file atomically.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <stdexcept>

namespace platform {

// A file that cannot be created, opened or written; what() is the French
// message shown to the user (UTF-8), naming the file by its full path.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message);

    // "Ne peut créer le fichier <path>", "Ne peut ouvrir le fichier <path>"
    // and "Erreur d'écriture dans le flux".
    static FileError cannotCreate(const QString& path);
    static FileError cannotOpen(const QString& path);
    static FileError writeFailed();
};

// True only for an existing directory.
bool DirectoryExists(const QString& path);
// Creates one directory level; a failure shows up in the file steps that follow.
void CreateDir(const QString& path);
// True only for an existing file; a directory of that name counts as missing.
bool FileExists(const QString& path);
// Throws FileError::cannotOpen when path leads, symlinks followed, to
// something other than a regular file (a directory, FIFO, device or socket).
// Nothing is opened, so nothing blocks.
void RequireRegularFileOrMissing(const QString& path);
// Removes the temporary copies that saves of path interrupted by a crash or a
// kill left beside it (path, symlinks followed, then "." and six letters or
// digits), when they were last written longer than olderThan ago.
void RemoveStaleSaveCopies(const QString& path, std::chrono::seconds olderThan);

// The whole content of a regular file. Opening never blocks: anything other
// than a regular file (a FIFO, a device, a directory) throws
// FileError::cannotOpen, as does a failed read.
QByteArray ReadRegularFile(const QString& path);
// The text with every line followed by CR LF. A line ends at CR, at LF or at
// CR LF; a last line without an end gets one. All other bytes stay.
QByteArray WithCrLfLineEnds(const QByteArray& text);

// Lines of text held as the file's bytes: lines loaded from a file come back
// byte for byte when saved (NUL and bytes undefined in Windows-1252 included);
// only their line ends are rewritten as CR LF.
class TextLines {
public:
    // Appends text, encoded in Windows-1252.
    void Add(const QString& text);
    // Replaces the list with the lines of the file; CR, LF and CR LF end a line.
    // Only a regular file is read: anything else fails without blocking.
    void LoadFromFile(const QString& path);
    // Writes every line followed by CR LF into a new file that then replaces
    // path in one step, so that a failure leaves the old file whole. When
    // path is a symlink, the link stays and its target is replaced.
    void SaveToFile(const QString& path) const;

private:
    // The lines back to back, each followed by CR LF: the file as it is saved.
    QByteArray text_;
};

// Test seam: the next SaveToFile writes only the first byteCount bytes and
// then fails as a full disk would.
void failNextSaveAfter(qint64 byteCount);

} // namespace platform
