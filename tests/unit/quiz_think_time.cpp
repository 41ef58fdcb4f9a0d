// The think time of one question from its steady clock stamps.
#include "TestEnvironment.h"
#include "platform/Clock.h"
#include "quiz/Real48.h"
#include "quiz/ThinkTime.h"

#include <gtest/gtest.h>

namespace {

TEST(ThinkTime, IsTheDifferenceOfTheStampsInWholeSeconds) {
    EXPECT_EQ(quiz::thinkTime(100, 112), 12);
    EXPECT_EQ(quiz::thinkTime(130, 130), 0);
    // The two clock readings behind each stamp are a moment apart.
    EXPECT_EQ(quiz::thinkTime(100.001L, 111.999L), 12);
    EXPECT_EQ(quiz::thinkTime(99.999L, 112.001L), 12);
}

struct Question {
    const char* name;
    QTime asked;    // wall clock when the scale ended
    int thinkingMs; // real time until the answer
    int expected;   // seconds counted
};

// With the wall clock left alone, the count is the difference of the wall
// clock's whole seconds, as the learner's own watch would give it.
TEST(ThinkTime, EqualsTheWallClocksWholeSecondsWhenTheClockIsNotChanged) {
    const std::vector<Question> questions{
        {"on a second", QTime(10, 0, 0), 13'000, 13},
        {"late in a second", QTime(10, 0, 0, 900), 1'200, 2},
        {"early in a second", QTime(10, 0, 0, 100), 1'800, 1},
        {"under a second", QTime(10, 0, 0, 999), 2, 1},
        {"within a second", QTime(10, 0, 0, 10), 500, 0},
        {"over midnight", QTime(23, 59, 50), 15'000, 15},
        {"an hour", QTime(8, 30, 0, 250), 3'600'000, 3600},
    };
    for (const Question& question : questions) {
        TestEnvironment environment;
        environment.clock.changeWallClock(QDateTime(QDate(2026, 12, 17), question.asked));
        environment.clock.advance(12'345); // the steady reading's origin is arbitrary
        environment.clock.changeWallClock(QDateTime(QDate(2026, 12, 17), question.asked));
        const quiz::Real48 start = platform::steadySecondStamp();
        environment.clock.advance(question.thinkingMs);
        const quiz::Real48 end = platform::steadySecondStamp();
        EXPECT_EQ(quiz::thinkTime(start, end), question.expected) << question.name;
    }
}

// The wall clock jumps while the learner thinks: the count stays the real time.
TEST(ThinkTime, IgnoresAChangeOfTheWallClock) {
    const QDate day(2026, 10, 25);
    for (const qint64 jumpSeconds : {-3600, 3600, -86'400, 7, -7}) {
        TestEnvironment environment;
        environment.clock.changeWallClock(QDateTime(day, QTime(2, 59, 55, 400)));
        const quiz::Real48 start = platform::steadySecondStamp();
        environment.clock.advance(6'000);
        environment.clock.changeWallClock(environment.clock.localNow().addSecs(jumpSeconds));
        environment.clock.advance(7'000);
        const quiz::Real48 end = platform::steadySecondStamp();
        EXPECT_EQ(quiz::thinkTime(start, end), 13) << jumpSeconds;
    }
}

} // namespace
