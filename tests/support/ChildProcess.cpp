/*
 * Runs part of a test in forked processes. The parent and a child share a pipe for reports, and a
 * Gate made before the fork lets waiting children start together on one signal: the closing of its
 * write end.
 */
#include "ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

int Child::wait() {
    ::close(reports);
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid ? status : -1;
}

Child startChild(const std::function<void(int reports)>& body) {
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        body(ends[1]);
        ::_exit(0);
    }
    ::close(ends[1]);
    return {pid, ends[0]};
}

bool exitedWell(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Gate::Gate() {
    if (::pipe(ends_) != 0) {
        ends_[0] = ends_[1] = -1;
    }
}

Gate::~Gate() {
    open();
    ::close(ends_[0]);
}

// The fork gave each child its own copy of the write end. While one copy stays open the read
// blocks, so a child drops its own first.
void Gate::wait() const {
    // The read ends when the parent closes the write end: in every child at once.
    ::close(ends_[1]);
    char byte;
    while (::read(ends_[0], &byte, 1) > 0) {
    }
}

void Gate::open() {
    if (ends_[1] >= 0) {
        ::close(ends_[1]);
        ends_[1] = -1;
    }
}
