/*
 * Opens the folder itself and waits for an exclusive flock on that descriptor; closing it in the
 * destructor releases the lock.
 */
#include "history/FolderLock.h"

#include "history/AnswerStore.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace history {

FolderLock::FolderLock(const QString& folder)
    : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) {
        throw StoreFailure(
            QStringLiteral("le dossier %1 ne peut être ouvert").arg(folder).toStdString());
    }
    // A signal can interrupt the wait with EINTR; the lock is then asked for again.
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

FolderLock::~FolderLock() {
    ::close(fd_);
}

} // namespace history
