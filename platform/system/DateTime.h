#pragma once

#include <cstdint>
#include <string>

// A local calendar date and time of day, as the user's clock shows it.
//
// Usage: CurrentDateTime() for now; MakeDate(year, month, day) for a date at midnight, which
// raises std::out_of_range for a month or day that does not exist (month 13, 30 February);
// FormatDate(date, "MM/dd/yyyy") to write it.
struct DateTime {
    std::int64_t Year = 1;
    std::int64_t Month = 1; // 1 to 12
    std::int64_t Day = 1;   // 1 to the month's last day
    std::int64_t Hour = 0;
    std::int64_t Minute = 0;
    std::int64_t Second = 0;
};

DateTime CurrentDateTime();

DateTime MakeDate(std::int64_t year, std::int64_t month, std::int64_t day);

// `pattern` letters: "yyyy" the year with four digits at least, "MM"/"M" the month, "dd"/"d" the
// day, "HH"/"H" the hour, "mm"/"m" the minute, "ss"/"s" the second (doubled letters pad to two
// digits); every other character is copied.
std::string FormatDate(const DateTime& date, const std::string& pattern);
