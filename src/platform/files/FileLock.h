// An advisory lock shared by every copy of the program on one account: flock
// on a lock file, so that one read-add-write of a file runs at a time.
#pragma once

#include <QString>
#include <chrono>

namespace platform {

// Holds an exclusive flock on lockPath (created when missing) for its lifetime.
class FileLock {
public:
    enum class Outcome { Held, CannotOpen, TimedOut };

    // Waits at most `patience` for the lock; outcome() says whether it is held.
    FileLock(const QString& lockPath, std::chrono::milliseconds patience);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    Outcome outcome() const { return outcome_; }

private:
    int descriptor_ = -1;
    Outcome outcome_ = Outcome::CannotOpen;
};

} // namespace platform
