/*
 * Implements the helpers of Text.h over byte strings. Every UTF-8 check rests on
 * Utf8SequenceLength, which accepts only shortest-form sequences up to U+10FFFF without
 * surrogates; a byte it refuses is treated as one bad character. ValidUtf8Text and MendedText
 * first scan for the earliest byte that needs changing and return the input untouched when there
 * is none, building a new string only from that byte on. IsShowableText and IsOneLineText make the
 * same line-break and NUL decisions as their conversions without allocating.
 */
#include "platform/system/Text.h"

#include <algorithm>
#include <utility>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The length of the valid UTF-8 sequence at `at`, or 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    // Bytes are read as unsigned so that comparisons with 0x80 and above hold where char is
    // signed.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    // Lead bytes 0xC0, 0xC1 and 0xF5 and above, and stray continuation bytes 0x80 to 0xBF, fall to
    // the final else and are refused. For example, "\xE0\x80\x80" would spell U+0000 in three
    // bytes, but its second byte 0x80 is below the raised low of 0xA0.
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, so its lead byte becomes one U+FFFD
    // and scanning resumes at the next byte.
    if (at + length > text.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    // Only the second byte has a narrowed range; the later bytes need only the 10xxxxxx pattern.
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    return length;
}

// The code point of the valid UTF-8 sequence of `length` bytes at `at`.
char32_t CodeAt(const std::string& text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1)
        return lead;
    // 0x7F >> length keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. For "\xC3\xA9": 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9, which is
    // U+00E9.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return code;
}

// `result` followed by `text` from `at` on, each byte that begins no valid UTF-8 sequence as
// U+FFFD and, with `nulToo`, each NUL as U+2400.
std::string WithReplacementCharacters(std::string_view text, std::size_t at, std::string result,
                                      bool nulToo) {
    while (at < text.size()) {
        const std::size_t length = Utf8SequenceLength(text, at);
        // The NUL test comes first because Utf8SequenceLength reports NUL as a valid one-byte
        // sequence.
        if (nulToo && text[at] == '\0') {
            result += "\u2400";
            ++at;
        } else if (length == 0) {
            result += "\uFFFD";
            ++at;
        } else {
            result.append(text, at, length);
            at += length;
        }
    }
    return result;
}

} // namespace

std::string TrimText(const std::string& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    // base() points one past the last non-blank byte. For an all-blank text, first ends at end()
    // and last at begin(), so the test fails and the empty text comes back.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string ReplaceAllText(const std::string& text, const std::string& find,
                           const std::string& replacement) {
    if (find.empty())
        return text;
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    // from jumps past the whole match, so "aaa" with "aa" gives one replacement and keeps the
    // final "a". The replacement goes only into result and is never searched again.
    for (std::size_t at; (at = text.find(find, from)) != std::string::npos; from = at + find.size())
        result.append(text, from, at - from).append(replacement);
    return result.append(text, from, std::string::npos);
}

std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter) {
    if (delimiter.empty())
        return {text};
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(delimiter, from)) != std::string::npos;
         from = at + delimiter.size())
        parts.push_back(text.substr(from, at - from));
    // The last part is always pushed, so a trailing delimiter yields a final empty part and the
    // empty text yields one empty part.
    parts.push_back(text.substr(from));
    return parts;
}

std::string QuotedText(const std::string& text) {
    return "\u201C" + text + "\u201D";
}

std::string IntegerText(std::int64_t value) {
    return std::to_string(value);
}

std::string FormatInteger(std::int64_t value, const std::string& pattern) {
    // Only the count of '0' characters in the pattern matters; any other character in it is
    // ignored.
    const auto width = static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '0'));
    std::string digits = std::to_string(value);
    const bool negative = value < 0;
    // The sign is dropped before padding so the zeros go between the sign and the digits. The
    // value itself is never negated, so INT64_MIN needs no special case.
    if (negative)
        digits.erase(0, 1);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string ValidUtf8Text(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0)
            break;
        at += length;
    }
    if (at == text.size())
        return text;

    // The valid prefix is copied once and only the rest is examined again. NUL is valid UTF-8 here
    // and is kept.
    return WithReplacementCharacters(text, at, std::string(text, 0, at), false);
}

bool IsShowableText(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // A NUL counts as failure just like an invalid byte, because ShowableText would replace
        // it.
        const std::size_t length = text[at] == '\0' ? 0 : Utf8SequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string ShowableText(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    return WithReplacementCharacters(text, 0, std::move(result), true);
}

namespace {

// The length of the line or paragraph separator (U+2028, U+2029) starting at `at`, or 0.
std::size_t UnicodeSeparatorAt(std::string_view text, std::size_t at) {
    // U+2028 is E2 80 A8 and U+2029 is E2 80 A9. compare clamps the count at the end of the text,
    // so an E2 cut off near the end compares unequal.
    return text.compare(at, 3, "\u2028") == 0 || text.compare(at, 3, "\u2029") == 0 ? 3 : 0;
}

} // namespace

bool IsOneLineText(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Only 0xE2 can start either separator, so the comparison runs only on that byte.
        if (c == '\n' || c == '\r' || (c == '\xE2' && UnicodeSeparatorAt(text, at) != 0))
            return false;
    }
    return true;
}

std::string OneLineText(std::string_view text, bool tabsToo) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // The CR of a CRLF pair is dropped and the LF becomes the space, so "a\r\nb" gives "a b"
        // rather than two spaces.
        if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            continue; // the space comes with the "\n"
        if (c == '\xE2' && UnicodeSeparatorAt(text, at) != 0) {
            result += ' ';
            // Skips the other two bytes of the separator, and the loop's ++at skips the third.
            at += 2;
            continue;
        }
        result += c == '\n' || c == '\r' || (tabsToo && c == '\t') ? ' ' : c;
    }
    return result;
}

bool AllowedInMarkup(char32_t code) {
    if (code < 0x20)
        return code == '\t' || code == '\n' || code == '\r';
    if (code >= 0x7F && code <= 0x9F)
        return false;
    if (code >= 0xFDD0 && code <= 0xFDEF)
        return false;
    // The mask catches the last two code points of every plane. For example, 0x1FFFF & 0xFFFE is
    // 0xFFFE, and so is 0x10FFFE & 0xFFFE.
    return (code & 0xFFFE) != 0xFFFE;
}

std::size_t CharacterAt(const std::string& text, std::size_t at, bool& allowed) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Printable ASCII needs no decoding.
    if (lead >= 0x20 && lead < 0x7F) {
        allowed = true;
        return 1;
    }
    const std::size_t length = Utf8SequenceLength(text, at);
    allowed = length != 0 && AllowedInMarkup(CodeAt(text, at, length));
    // A byte that starts no valid sequence counts as length 1, so callers step past it alone and
    // replace only that byte.
    return length != 0 ? length : 1;
}

std::string MendedText(const std::string& text) {
    std::size_t at = 0;
    bool allowed = true;
    std::size_t length = 0;
    while (at < text.size()) {
        length = CharacterAt(text, at, allowed);
        if (!allowed)
            break;
        at += length;
    }
    if (at == text.size())
        return text;

    // This is the same two-phase approach as ValidUtf8Text: copy the clean prefix, then replace
    // each refused character with U+FFFD.
    std::string result(text, 0, at);
    while (at < text.size()) {
        length = CharacterAt(text, at, allowed);
        if (allowed)
            result.append(text, at, length);
        else
            result += "\uFFFD";
        at += length;
    }
    return result;
}
