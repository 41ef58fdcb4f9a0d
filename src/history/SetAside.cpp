#include "history/SetAside.h"

#include "history/AnswerStore.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace history {
namespace {

// Holds an exclusive lock on a folder while it lives. Locking the folder,
// not a file in it, leaves no lock file beside the store, and the lock
// outlives the renames it guards.
class FolderLock {
public:
    explicit FolderLock(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) {
            throw StoreFailure(
                QStringLiteral("le dossier %1 ne peut être ouvert").arg(folder).toStdString());
        }
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() { ::close(fd_); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

bool exists(const QByteArray& path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

// Moves from to to, failing with EEXIST rather than replacing a file there.
int moveWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return -1;
    }
    // A file system without that kind of rename: a second name made by a
    // link fails just the same when taken, then the first name goes.
    if (::link(from.constData(), to.constData()) != 0) {
        return -1;
    }
    return ::unlink(from.constData());
}

} // namespace

std::optional<FileIdentity> fileIdentity(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

QString setDamagedFileAside(const QString& path, const FileIdentity& damaged,
                            const QDateTime& moment) {
    const FolderLock lock(QFileInfo(path).absolutePath());
    if (fileIdentity(path) != damaged) {
        return {};
    }
    const QString base =
        path + QStringLiteral(".endommagé-") + moment.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QByteArray from = QFile::encodeName(path);
    const QByteArray fromLog = QFile::encodeName(path + QStringLiteral("-wal"));
    for (int number = 1;; ++number) {
        const QString aside = number == 1 ? base : base + QStringLiteral("-%1").arg(number);
        const QByteArray to = QFile::encodeName(aside);
        const QByteArray toLog = QFile::encodeName(aside + QStringLiteral("-wal"));
        if (exists(to) || exists(toLog)) {
            continue;
        }
        // The log goes first: a store begun at path meanwhile must not take
        // the damaged file's log for its own.
        if (exists(fromLog) && moveWithoutReplacing(fromLog, toLog) != 0 && errno != ENOENT) {
            throw StoreFailure(
                QStringLiteral(
                    "le journal du fichier endommagé ne peut être mis de côté sous %1-wal")
                    .arg(aside)
                    .toStdString());
        }
        if (moveWithoutReplacing(from, to) == 0) {
            // The shared-memory index is rebuilt from the log by whoever opens it.
            QFile::remove(path + QStringLiteral("-shm"));
            return aside;
        }
        if (errno != EEXIST) {
            throw StoreFailure(
                QStringLiteral("le fichier endommagé ne peut être mis de côté sous %1")
                    .arg(aside)
                    .toStdString());
        }
    }
}

} // namespace history
