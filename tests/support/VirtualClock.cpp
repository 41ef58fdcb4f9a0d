/*
 * Keeps the wall clock and the steady reading under one mutex and moves them together in
 * advanceLocked, whose caller must already hold the lock, since a std::mutex cannot be locked
 * twice by one thread.
 */
#include "VirtualClock.h"

VirtualClock::VirtualClock(QDateTime start) : now_(std::move(start)) {}

QDateTime VirtualClock::localNow() {
    const std::lock_guard lock(mutex_);
    return now_;
}

int VirtualClock::utcMillisecondsOfDay() {
    const std::lock_guard lock(mutex_);
    const int reading = now_.time().msecsSinceStartOfDay();
    advanceLocked(1);
    return reading;
}

double VirtualClock::monotonicMilliseconds() {
    const std::lock_guard lock(mutex_);
    return monotonic_;
}

void VirtualClock::sleep(int ms) {
    // Called unlocked: it may look at the window, which reads the clock.
    if (onSleep) {
        onSleep();
    }
    const std::lock_guard lock(mutex_);
    slept_ += ms;
    advanceLocked(ms);
}

void VirtualClock::setTimeOfDay(int secondsOfDay) {
    constexpr qint64 MillisecondsPerDay = 86'400'000;
    const std::lock_guard lock(mutex_);
    const qint64 wanted = static_cast<qint64>(secondsOfDay) * 1000;
    // Adding a day before the remainder keeps it from going negative: at 10:00, a wanted 09:00
    // gives 82,800,000 ms (23 hours), and a wanted 10:00 gives 0.
    const qint64 ahead =
        (wanted - now_.time().msecsSinceStartOfDay() + MillisecondsPerDay) % MillisecondsPerDay;
    advanceLocked(ahead);
}

void VirtualClock::changeWallClock(const QDateTime& moment) {
    const std::lock_guard lock(mutex_);
    now_ = moment;
}

void VirtualClock::advance(qint64 ms) {
    const std::lock_guard lock(mutex_);
    advanceLocked(ms);
}

void VirtualClock::advanceLocked(qint64 ms) {
    now_ = now_.addMSecs(ms);
    monotonic_ += ms;
}
