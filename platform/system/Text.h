#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Small text and number helpers shared by the whole program. All texts are UTF-8.
//
// Usage: plain functions, no state; none of them fails. (ParseInteger lives in its own header.)

// The text without white space (space, tab, line breaks, vertical tab, form feed) at both ends.
std::string TrimText(const std::string& text);

// Every occurrence of `find` replaced by `replacement`, scanning left to right without rescanning
// what was put in. An empty `find` leaves the text as it is.
std::string ReplaceAllText(const std::string& text, const std::string& find,
                           const std::string& replacement);

// The parts between the delimiters: "a//b" at "/" gives "a", "", "b"; the empty text gives one
// empty part. An empty delimiter gives the whole text as one part.
std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter);

// The text between typographic double quotes, as messages name a file or folder: “text”.
std::string QuotedText(const std::string& text);

// Plain decimal: no grouping, a minus sign for a negative value.
std::string IntegerText(std::int64_t value);

// Decimal padded with leading zeros to as many digits as `pattern` has "0"s: 7 with "00" gives
// "07", 2024 with "00" gives "2024", -5 with "000" gives "-005".
std::string FormatInteger(std::int64_t value, const std::string& pattern);

// The text with every byte sequence that is not valid UTF-8 replaced by U+FFFD.
std::string ValidUtf8Text(const std::string& text);

// Whether a character may stand in HTML and XML text: not a control character other than tab,
// line feed and carriage return (C0, DEL and C1 alike), nor a noncharacter such as U+FFFE.
bool AllowedInMarkup(char32_t code);

// The length of the character at `at` (a byte that starts no valid UTF-8 sequence counts as
// one character) and, in `allowed`, whether it is valid UTF-8 that AllowedInMarkup accepts.
std::size_t CharacterAt(const std::string& text, std::size_t at, bool& allowed);

// The text as every report writes it: valid UTF-8 (as ValidUtf8Text), with each character that
// AllowedInMarkup refuses replaced by U+FFFD, so one damaged note can neither stop a report nor
// put into a file what its readers reject. A text that needs no mending comes back as it is.
std::string MendedText(const std::string& text);

// The text as a control can show it: bytes that are not UTF-8 as U+FFFD and each NUL character as
// U+2400 (the symbol for null), since controls refuse the one and end the text at the other.
std::string ShowableText(std::string_view text);

// Whether ShowableText would give the text back unchanged; costs one scan and no allocation.
bool IsShowableText(std::string_view text);

// The text on one line: each line break ("\r\n", "\n", "\r", and the line and paragraph
// separators U+2028 and U+2029, which pango breaks at as well) becomes one space, and with
// `tabsToo` each tab as well.
std::string OneLineText(std::string_view text, bool tabsToo);

// Whether the text holds none of those line breaks; costs one scan and no allocation.
bool IsOneLineText(std::string_view text);
