// Date and time texts in the formats of the regional settings.
#include "TestEnvironment.h"
#include "platform/RegionalSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(RegionalSettings, FormatsDateAndTimeWithTheInstalledFormats) {
    TestEnvironment environment;
    const QDateTime moment(QDate(2026, 3, 7), QTime(9, 5, 3));
    EXPECT_EQ(platform::shortDateText(moment), "07/03/2026");
    EXPECT_EQ(platform::longTimeText(moment), "09:05:03");
    environment.settings.shortDateFormat = QStringLiteral("%Y-%m-%d");
    EXPECT_EQ(platform::shortDateText(moment), "2026-03-07");
}

} // namespace
