// Measures one start-up from outside: the time from exec to the first
// top-level window mapped on the X display, then the program's peak resident
// memory once it has run on for a while. Prints "milliseconds kilobytes".
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

double millisecondsSince(SteadyClock::time_point origin) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - origin).count();
}

// Waits for a MapNotify of a child of the root window; false on timeout.
bool waitForTopLevelMap(Display* display, int timeoutMs) {
    const auto start = SteadyClock::now();
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (millisecondsSince(start) < timeoutMs) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                return true;
            }
        }
        poll(&connection, 1, 10);
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s LINGER_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int lingerMs = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = SteadyClock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    const bool mapped = waitForTopLevelMap(display, 20000);
    const double mapMs = millisecondsSince(start);

    // Peak memory counts what the program takes after its window is up too
    // (the synthesizer loads its instrument in the background).
    usleep(static_cast<useconds_t>(lingerMs) * 1000);
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    XCloseDisplay(display);
    if (!mapped) {
        std::fprintf(stderr, "startup_probe: %s mapped no window\n", argv[2]);
        return 1;
    }
    std::printf("%.1f %ld\n", mapMs, usage.ru_maxrss);
    return 0;
}
