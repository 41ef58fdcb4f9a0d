// The clock and the millisecond sleep: local date and time, UTC time of day,
// a monotonic reading for time stamps, and Sleep. Tests install a virtual
// clock through setClock so that waits take no real time.
#pragma once

#include <QDateTime>
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Current local date and time, with milliseconds.
    virtual QDateTime localNow() = 0;
    // Milliseconds since UTC midnight: ((h * 60 + m) * 60 + s) * 1000 + ms.
    virtual int utcMillisecondsOfDay() = 0;
    // Monotonic milliseconds from an arbitrary origin, for time stamps.
    virtual double monotonicMilliseconds() = 0;
    // Waits at least ms milliseconds.
    virtual void sleep(int ms) = 0;
};

// The clock everything reads; the system clock unless a test installed another.
Clock& clock();
// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void setClock(Clock* replacement);

QDateTime Now();
int utcMillisecondsOfDay();
// The monotonic reading, in seconds, at the start of the wall clock's current
// second. Two such readings differ by the whole seconds the wall clock moved
// on between them, as long as nobody changed it; a change of the wall clock
// (daylight saving, a clock set by hand or by the network) does not count.
long double steadySecondStamp();
// Suspends the caller for at least ms milliseconds. On the user-interface
// thread the window keeps repainting and answering the window manager, while
// clicks and keys stay queued until the wait is over.
void Sleep(int ms);

} // namespace platform
