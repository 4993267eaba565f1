/*
 * Builds DateTime values from the local clock or from checked year, month and day numbers, and
 * writes them out through a letter pattern. The leap-year and month-length helpers back MakeDate's
 * day check.
 */
#include "platform/system/DateTime.h"

#include "platform/system/Text.h"

#include <ctime>
#include <stdexcept>

namespace {

bool IsLeapYear(std::int64_t year) {
    // Gregorian rule: 2024 and 2000 are leap years (2000 divides by 400), while 1900 is not (it
    // divides by 100 but not 400).
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int64_t DaysInMonth(std::int64_t year, std::int64_t month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Expects a month from 1 to 12, which MakeDate checks before calling. For example, February
    // 2024 gives 29.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

} // namespace

DateTime CurrentDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // struct tm counts years from 1900 and months from 0, hence the +1900 and +1 below. Seconds
    // are copied as given.
    localtime_r(&now, &local);
    DateTime date;
    date.Year = local.tm_year + 1900;
    date.Month = local.tm_mon + 1;
    date.Day = local.tm_mday;
    date.Hour = local.tm_hour;
    date.Minute = local.tm_min;
    date.Second = local.tm_sec;
    return date;
}

DateTime MakeDate(std::int64_t year, std::int64_t month, std::int64_t day) {
    // The month is checked first because DaysInMonth indexes its table by month.
    if (month < 1 || month > 12)
        throw std::out_of_range("there is no month " + IntegerText(month));
    if (day < 1 || day > DaysInMonth(year, month))
        throw std::out_of_range("there is no day " + IntegerText(day) + " in month " +
                                IntegerText(month) + " of " + IntegerText(year));
    DateTime date;
    date.Year = year;
    date.Month = month;
    date.Day = day;
    return date;
}

std::string FormatDate(const DateTime& date, const std::string& pattern) {
    std::string result;
    for (std::size_t at = 0; at < pattern.size();) {
        const char letter = pattern[at];
        std::size_t run = 1;
        // Measures the run of equal letters, so "MM/dd" is read as three runs: "MM", "/" and "dd".
        while (at + run < pattern.size() && pattern[at + run] == letter)
            ++run;
        const std::int64_t* value = nullptr;
        switch (letter) {
        case 'y':
            value = &date.Year;
            break;
        case 'M':
            value = &date.Month;
            break;
        case 'd':
            value = &date.Day;
            break;
        case 'H':
            value = &date.Hour;
            break;
        case 'm':
            value = &date.Minute;
            break;
        case 's':
            value = &date.Second;
            break;
        }
        if (value)
            result += FormatInteger(*value, std::string(run, '0'));
        else
            result.append(run, letter);
        at += run;
    }
    return result;
}
