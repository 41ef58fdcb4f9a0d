// A clock whose time only moves when told: sleeps advance it at once, so a
// 6.4 s scale takes no real time. Each reading of the UTC milliseconds also
// moves it on by one millisecond, as a busy-wait on the real clock would see.
#pragma once

#include "platform/Clock.h"

#include <functional>

class VirtualClock final : public platform::Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 12, 17), QTime(10, 0)));

    QDateTime localNow() override;
    int utcMillisecondsOfDay() override;
    double monotonicMilliseconds() override;
    void sleep(int ms) override;

    // Moves the local time of day to a given second (the date stays).
    void setTimeOfDay(int secondsOfDay);
    void advance(int ms);
    // Called at the start of every sleep, to look at the window mid-playback.
    std::function<void()> onSleep;
    // Total time slept, in milliseconds.
    double sleptMilliseconds() const { return slept_; }

private:
    QDateTime now_;
    double monotonic_ = 0;
    double slept_ = 0;
};
