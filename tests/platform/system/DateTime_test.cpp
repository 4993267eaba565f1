/*
 * Tests the date helpers. MakeDate accepts only real calendar dates, throws out_of_range otherwise
 * and zeroes the time. FormatDate expands pattern letters, and CurrentDateTime reads the local
 * clock.
 */
#include "platform/system/DateTime.h"

#include <ctime>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(DateTime, MakesOnlyRealDates) {
    struct Case {
        std::int64_t year, month, day;
        bool real;
    } const cases[] = {
        {2024, 3, 7, true},   {2024, 2, 29, true},  {2023, 2, 29, false}, {2000, 2, 29, true},
        {1900, 2, 29, false}, {2024, 4, 31, false}, {2024, 12, 31, true}, {2024, 13, 1, false},
        {2024, 0, 1, false},  {2024, 1, 0, false},  {2024, 1, 32, false}, {2024, -1, 5, false},
    };
    for (const Case& c : cases) {
        if (c.real) {
            const DateTime date = MakeDate(c.year, c.month, c.day);
            EXPECT_EQ(date.Year, c.year);
            EXPECT_EQ(date.Month, c.month);
            EXPECT_EQ(date.Day, c.day);
            EXPECT_EQ(date.Hour + date.Minute + date.Second, 0);
        } else {
            EXPECT_THROW(MakeDate(c.year, c.month, c.day), std::out_of_range)
                << c.year << "-" << c.month << "-" << c.day;
        }
    }
}

TEST(DateTime, Formats) {
    DateTime date = MakeDate(987, 3, 7);
    date.Hour = 9;
    date.Minute = 5;
    // yyyy pads the year to four digits, so 987 becomes 0987; MM and dd pad to two.
    EXPECT_EQ(FormatDate(date, "MM/dd/yyyy"), "03/07/0987");
    EXPECT_EQ(FormatDate(MakeDate(2024, 11, 30), "MM/dd/yyyy"), "11/30/2024");
    // Single M and d are unpadded (3/7), while HH and mm pad 9 and 5 to 09 and 05.
    EXPECT_EQ(FormatDate(date, "M/d HH:mm"), "3/7 09:05");
}

TEST(DateTime, NowIsTheLocalClock) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const DateTime date = CurrentDateTime();
    // Only the year is compared with localtime_r; month and day are checked by range and by
    // MakeDate accepting them.
    EXPECT_EQ(date.Year, local.tm_year + 1900);
    EXPECT_GE(date.Month, 1);
    EXPECT_LE(date.Month, 12);
    EXPECT_NO_THROW(MakeDate(date.Year, date.Month, date.Day));
}
