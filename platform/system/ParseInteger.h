#pragma once

#include <cstdint>
#include <string_view>

// The integer at the start of a text: optional leading blanks, an optional sign, then decimal
// digits, read up to the first character that is not a digit. Text without leading digits gives
// 0 and a value beyond the 64-bit range gives the nearest limit, so user input never fails.
std::int64_t ParseInteger(std::string_view text) noexcept;
