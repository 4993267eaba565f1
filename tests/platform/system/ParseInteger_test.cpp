/*
 * Tests ParseInteger. It skips leading spaces, accepts one sign, reads decimal digits up to the
 * first other character and answers 0 when there are no digits. Values beyond the int64 range
 * clamp to the nearest limit instead of failing.
 */
#include "platform/system/ParseInteger.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct ParseCase {
    const char* text;
    std::int64_t expected;
};

TEST(ParseInteger, ReadsLeadingSignedDigitsAndNeverFails) {
    constexpr auto high = std::numeric_limits<std::int64_t>::max();
    constexpr auto low = std::numeric_limits<std::int64_t>::min();
    // "3.9" and "1e3" stop at the first non-digit. A doubled sign or a sign followed by a space
    // reads no digits. The limit cases show that one past either end clamps.
    const ParseCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"150", 150},
        {"  12", 12},
        {"12abc", 12},
        {"3.9", 3},
        {"1e3", 1},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"+", 0},
        {"--5", 0},
        {"- 5", 0},
        {"\xd9\xa3", 0}, // an Arabic-Indic digit is not a decimal digit here
        {"9223372036854775807", high},
        {"9223372036854775808", high},
        {"99999999999999999999999", high},
        {"-9223372036854775808", low},
        {"-9223372036854775809", low},
        {"-99999999999999999999999", low},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInteger(c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
