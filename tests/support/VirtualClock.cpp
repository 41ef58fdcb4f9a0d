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
    now_.setTime(QTime(0, 0).addSecs(secondsOfDay));
}

void VirtualClock::advance(int ms) {
    now_ = now_.addMSecs(ms);
    monotonic_ += ms;
}
