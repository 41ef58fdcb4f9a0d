#include "VirtualClock.h"

VirtualClock::VirtualClock(QDateTime start) : now_(std::move(start)) {}

QDateTime VirtualClock::localNow() {
    return now_;
}

int VirtualClock::utcMillisecondsOfDay() {
    const int reading = now_.time().msecsSinceStartOfDay();
    advance(1);
    return reading;
}

double VirtualClock::monotonicMilliseconds() {
    return monotonic_;
}

void VirtualClock::sleep(int ms) {
    if (onSleep) {
        onSleep();
    }
    slept_ += ms;
    advance(ms);
}

void VirtualClock::setTimeOfDay(int secondsOfDay) {
    constexpr qint64 MillisecondsPerDay = 86'400'000;
    const qint64 wanted = static_cast<qint64>(secondsOfDay) * 1000;
    const qint64 ahead =
        (wanted - now_.time().msecsSinceStartOfDay() + MillisecondsPerDay) % MillisecondsPerDay;
    advance(ahead);
}

void VirtualClock::changeWallClock(const QDateTime& moment) {
    now_ = moment;
}

void VirtualClock::advance(qint64 ms) {
    now_ = now_.addMSecs(ms);
    monotonic_ += ms;
}
