// A copy of the program in a test: a child process that runs a body with the
// write end of a pipe, whose read end the parent keeps to hear how far it got.
#pragma once

#include <functional>
#include <sys/types.h>

struct Child {
    pid_t pid = -1;
    int reports = -1;

    // Waits for the child's end; its status as waitpid gives it.
    int wait();
};

// Starts body in a child process, which ends with status 0 once body returns.
Child startChild(const std::function<void(int reports)>& body);

bool exitedWell(int status);

// Holds children at a place until the parent opens it: all go on at once.
class Gate {
public:
    Gate();
    ~Gate();
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // In a child: returns once the parent opens the gate.
    void wait() const;
    // In the parent: lets every child waiting go at once.
    void open();

private:
    int ends_[2] = {-1, -1};
};
