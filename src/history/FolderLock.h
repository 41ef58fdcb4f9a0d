// An exclusive lock on the store's folder, under which copies of the program
// begin, open and set aside the store one at a time. Locking the folder, not
// a file in it, leaves no lock file beside the store, and the lock outlives
// the renames it guards.
#pragma once

#include <QString>

namespace history {

class FolderLock {
public:
    // Waits for the lock; throws StoreFailure when the folder cannot be opened.
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

} // namespace history
