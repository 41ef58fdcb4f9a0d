// A clock whose time only moves when told: sleeps advance it at once, so a
// 6.4 s scale takes no real time. The wall clock and the steady reading move
// on together unless the wall clock is changed. Each reading of the UTC milliseconds also
// moves it on by one millisecond, as a busy-wait on the real clock would see.
// It may be read from several threads (a synthesizer's, a shuffle's).
#pragma once

#include "platform/Clock.h"

#include <functional>
#include <mutex>

class VirtualClock final : public platform::Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 12, 17), QTime(10, 0)));

    QDateTime localNow() override;
    int utcMillisecondsOfDay() override;
    double monotonicMilliseconds() override;
    void sleep(int ms) override;

    // Lets time pass until the local time of day next reads the given second
    // (on the next day when it has passed today); the steady reading moves on
    // by as much.
    void setTimeOfDay(int secondsOfDay);
    // Lets ms milliseconds pass, on the wall clock and the steady reading.
    void advance(qint64 ms);
    // Sets the wall clock to another moment, as a daylight-saving change or a
    // clock set by hand does: the steady reading stays.
    void changeWallClock(const QDateTime& moment);
    // Called at the start of every sleep, to look at the window mid-playback.
    std::function<void()> onSleep;
    // Total time slept, in milliseconds.
    double sleptMilliseconds() const {
        const std::lock_guard lock(mutex_);
        return slept_;
    }

private:
    void advanceLocked(qint64 ms);

    mutable std::mutex mutex_;
    QDateTime now_;
    double monotonic_ = 0;
    double slept_ = 0;
};
