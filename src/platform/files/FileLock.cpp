#include "platform/files/FileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// How often a held lock is tried again: short beside a save, long beside a
// system call.
constexpr auto RetryInterval = std::chrono::milliseconds(2);

} // namespace

FileLock::FileLock(const QString& lockPath, std::chrono::milliseconds patience) {
    // The lock file is opened without following a symlink and without
    // blocking, so that nothing planted at its name is written to or waited on.
    descriptor_ = ::open(QFile::encodeName(lockPath).constData(),
                         O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (descriptor_ < 0) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome_ = Outcome::TimedOut;
            return;
        }
        std::this_thread::sleep_for(RetryInterval);
    }
    outcome_ = Outcome::Held;
}

FileLock::~FileLock() {
    if (descriptor_ >= 0) {
        // Closing the last descriptor of the open file releases the lock.
        ::close(descriptor_);
    }
}

} // namespace platform
