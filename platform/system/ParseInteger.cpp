/*
 * Reads a leading decimal integer by hand, clamping to the 64-bit limits instead of overflowing
 * and never throwing.
 */
#include "platform/system/ParseInteger.h"

#include <limits>

std::int64_t ParseInteger(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate towards the sign so the most negative value is reachable without overflow.
    constexpr std::int64_t low = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (negative) {
            // Checks that value*10 - digit stays at or above the minimum. For
            // "-9223372036854775809", the last digit finds value below (min+9)/10, so min is
            // returned; "...808" passes and lands exactly on min.
            if (value < (low + digit) / 10)
                return low;
            value = value * 10 - digit;
        } else {
            // The mirror check: "9223372036854775808" returns the maximum at its last digit.
            if (value > (high - digit) / 10)
                return high;
            value = value * 10 + digit;
        }
    }
    return value;
}
