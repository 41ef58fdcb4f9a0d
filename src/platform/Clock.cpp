#include "platform/Clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

double steadyMillisecondsSince(SteadyClock::time_point origin) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - origin).count();
}

// A timer wakes up to a millisecond late, more on a loaded machine; the last
// stretch of a wait is spun instead, so that notes joined end to end do not
// drift by a millisecond each.
constexpr auto SpinMargin = std::chrono::milliseconds(2);

// Runs the event loop, without user input, until the deadline has passed.
// Input events are not lost: Qt keeps them queued for the next full pass.
void waitProcessingEvents(SteadyClock::time_point deadline) {
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (auto now = SteadyClock::now(); now < deadline; now = SteadyClock::now()) {
        if (deadline - now > SpinMargin) {
            const auto timed =
                std::chrono::floor<std::chrono::milliseconds>(deadline - now - SpinMargin);
            timer.start(static_cast<int>(std::max<std::int64_t>(timed.count(), 1)));
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        } else {
            loop.processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
}

class SystemClock final : public Clock {
public:
    QDateTime localNow() override { return QDateTime::currentDateTime(); }

    int utcMillisecondsOfDay() override {
        return QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
    }

    double monotonicMilliseconds() override { return steadyMillisecondsSince(origin_); }

    void sleep(int ms) override {
        const auto deadline = SteadyClock::now() + std::chrono::milliseconds(ms);
        const auto* app = QCoreApplication::instance();
        if (app != nullptr && QThread::currentThread() == app->thread()) {
            waitProcessingEvents(deadline);
            // The clicks and keys held back stay in the window system's
            // queue, which the event loop reads again only when woken (X11:
            // when the display sends more); woken now, it takes them as soon
            // as the code that slept returns to it, not at the next timer.
            QAbstractEventDispatcher::instance()->wakeUp();
        } else {
            std::this_thread::sleep_until(deadline);
        }
    }

private:
    const SteadyClock::time_point origin_ = SteadyClock::now();
};

SystemClock& systemClock() {
    static SystemClock instance;
    return instance;
}

Clock* installed = nullptr;

} // namespace

Clock& clock() {
    return installed != nullptr ? *installed : systemClock();
}

void setClock(Clock* replacement) {
    installed = replacement;
}

QDateTime Now() {
    return clock().localNow();
}

int utcMillisecondsOfDay() {
    return clock().utcMillisecondsOfDay();
}

long double steadySecondStamp() {
    const int intoWallSecond = clock().localNow().time().msec();
    return (static_cast<long double>(clock().monotonicMilliseconds()) - intoWallSecond) / 1000;
}

void Sleep(int ms) {
    clock().sleep(ms < 0 ? 0 : ms);
}

} // namespace platform
