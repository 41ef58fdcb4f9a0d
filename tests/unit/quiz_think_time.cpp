// The think time of one question from its clock stamps.
#include "quiz/ThinkTime.h"

#include <gtest/gtest.h>

namespace {

TEST(ThinkTime, IsTheDifferenceOfTheStamps) {
    EXPECT_EQ(quiz::thinkTime(100, 112), 12);
    EXPECT_EQ(quiz::thinkTime(130, 130), 0);
}

TEST(ThinkTime, CountsAcrossMidnightModuloOneDay) {
    // Asked at 23:59:50, answered at 00:00:05 the next day.
    EXPECT_EQ(quiz::thinkTime(86390, 5), 15);
}

} // namespace
