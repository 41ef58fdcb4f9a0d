#include "history/SetAside.h"

#include "history/AnswerStore.h"
#include "history/FolderLock.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace history {
namespace {

// The write-ahead log, its shared-memory index, and last the file itself.
constexpr const char* Suffixes[] = {"-wal", "-shm", ""};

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
    for (int number = 1;; ++number) {
        const QString aside = number == 1 ? base : base + QStringLiteral("-%1").arg(number);
        if (std::any_of(std::begin(Suffixes), std::end(Suffixes), [&aside](const char* suffix) {
                return exists(QFile::encodeName(aside + QLatin1String(suffix)));
            })) {
            continue;
        }
        // The write-ahead log and its shared-memory index go first, and with
        // the file rather than deleted: once the file has left, another copy
        // may begin a store at path, whose own log and index must stay.
        for (const char* suffix : Suffixes) {
            const QByteArray from = QFile::encodeName(path + QLatin1String(suffix));
            const QByteArray to = QFile::encodeName(aside + QLatin1String(suffix));
            // A log or index that is not there is no failure.
            if (moveWithoutReplacing(from, to) != 0 && (*suffix == '\0' || errno != ENOENT)) {
                throw StoreFailure(
                    QStringLiteral("le fichier endommagé ne peut être mis de côté sous %1")
                        .arg(aside + QLatin1String(suffix))
                        .toStdString());
            }
        }
        return aside;
    }
}

} // namespace history
