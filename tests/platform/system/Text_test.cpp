#include "platform/system/Text.h"

#include <gtest/gtest.h>
#include <limits>

TEST(Text, Trims) {
    struct Case {
        const char* text;
        const char* trimmed;
    } const cases[] = {
        {"", ""}, {"   ", ""}, {"  Ann  ", "Ann"}, {"\t a b \r\n", "a b"}, {"x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimText(c.text), c.trimmed) << '"' << c.text << '"';
}

// An empty search string leaves the text as it is, and an empty text stays empty whatever is
// searched for.
TEST(Text, ReplacesAll) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        const char* result;
    } const cases[] = {
        {"Brevant Varozora", ":", "_", "Brevant Varozora"},
        {"a:b::c", ":", "_", "a_b__c"},
        {"aaa", "a", "aa", "aaaaaa"}, // what was put in is not scanned again
        {"say \"hi\"", "\"", "\\\"", "say \\\"hi\\\""},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAllText(c.text, c.find, c.replacement), c.result) << c.text;
}

// Empty parts are kept between adjacent delimiters and after a trailing one, so "a//b/" gives four
// parts; an empty text gives one empty part, and an empty delimiter gives the whole text back.
TEST(Text, Splits) {
    using Parts = std::vector<std::string>;
    struct Case {
        const char* text;
        const char* delimiter;
        Parts parts;
    } const cases[] = {
        {"03/07/2024", "/", {"03", "07", "2024"}},
        {"a//b/", "/", {"a", "", "b", ""}},
        {"", "/", {""}},
        {"2024-03-07", "/", {"2024-03-07"}},
        {"a, b", ", ", {"a", "b"}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitText(c.text, c.delimiter), c.parts) << c.text;
}

TEST(Text, WritesIntegers) {
    const auto min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(-42), "-42");
    EXPECT_EQ(IntegerText(1234567), "1234567");
    // The smallest int64 is the one value whose negation overflows, so this checks its digits
    // still come out whole.
    EXPECT_EQ(IntegerText(min), "-9223372036854775808");

    // The pattern's zeros set a minimum digit count: 7 with "00" becomes "07" while 2024 keeps all
    // four digits; the minus sign goes before the padding, so -5 with "000" gives "-005", and an
    // empty pattern pads nothing.
    struct Case {
        std::int64_t value;
        const char* pattern;
        const char* text;
    } const cases[] = {
        {7, "00", "07"},     {12, "00", "12"}, {2024, "00", "2024"}, {5, "0000", "0005"},
        {-5, "000", "-005"}, {0, "00", "00"},  {123, "", "123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatInteger(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

// A malformed sequence gives one replacement per byte: the two-byte overlong form gives two, the
// three-byte surrogate gives three, and a lead byte cut off at the end gives one.
TEST(Text, MakesUtf8Valid) {
    struct Case {
        std::string text;
        std::string valid;
    } const cases[] = {
        {"plain", "plain"},
        {"\xE2\x80\x91\xF0\x9F\x98\x80", "\xE2\x80\x91\xF0\x9F\x98\x80"},
        {"a\xC3", "a\xEF\xBF\xBD"},                               // cut short
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidUtf8Text(c.text), c.valid);
}

// MendedText keeps tab, newline, carriage return, markup punctuation and a no-break space, and
// replaces NUL, other control characters, noncharacters and invalid bytes with U+FFFD.
TEST(Text, MendsWhatMarkupCannotHold) {
    const struct Case {
        std::string text;
        std::string mended;
    } cases[] = {
        {"tab\tline\nreturn\r <>&\"' \xF0\x9F\x98\x80",
         "tab\tline\nreturn\r <>&\"' \xF0\x9F\x98\x80"},
        {std::string("a\0b", 3), "a\uFFFDb"},
        {"\x01\x0B\x0C\x1F\x7F", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"c1 \xC2\x85 nbsp \xC2\xA0", "c1 \uFFFD nbsp \xC2\xA0"},
        {"\xEF\xBF\xBE\xEF\xBF\xBF \xEF\xB7\x90 \xF0\x9F\xBF\xBF", "\uFFFD\uFFFD \uFFFD \uFFFD"},
        {"bad \xFF\xC3", "bad \uFFFD\uFFFD"},
        {"\xE2\x80\x91", "\xE2\x80\x91"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MendedText(c.text), c.mended) << c.text;
    // AllowedInMarkup takes a code point: zero is refused and 0x10FFFD, at the top of the range,
    // passes.
    EXPECT_FALSE(AllowedInMarkup(0));
    EXPECT_TRUE(AllowedInMarkup(0x10FFFD));
}

// Unlike MendedText, a NUL becomes U+2400, a visible symbol, and only bad bytes become U+FFFD;
// IsShowableText must hold exactly when ShowableText would change nothing.
TEST(Text, MendsWhatControlsCannotShow) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::string shown;
    } const cases[] = {
        {"plain \xE2\x80\x91", "plain \xE2\x80\x91"},
        {"", ""},
        {"Jos\xE9", "Jos\uFFFD"},
        {"a\0b"s, "a\u2400b"},
        {"\0\xC3"s, "\u2400\uFFFD"},
        {"\xC3\0"s, "\uFFFD\u2400"}, // a NUL does not complete a cut-short sequence
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowableText(c.text), c.shown);
        EXPECT_EQ(IsShowableText(c.text), c.text == c.shown);
    }
}

// Each line break, CRLF counted once, and each U+2028 or U+2029 becomes one space, while LF
// followed by CR counts as two; tabsToo also turns tabs into spaces, and neighbouring code points
// or a cut-off sequence pass through untouched.
TEST(Text, PutsTextOnOneLine) {
    struct Case {
        const char* text;
        bool tabsToo;
        const char* oneLine;
    } const cases[] = {
        {"a\nb\r\nc\rd", false, "a b c d"},
        {"\r\n\r\n", false, "  "},
        {"\n\r", false, "  "},
        {"a\tb\n", false, "a\tb "},
        {"a\tb\n", true, "a b "},
        {"plain", true, "plain"},
        {"a\u2028b\u2029c", false, "a b c"},
        {"\u2029\r\n", true, "  "},
        {"\u2027\u202A x\xE2\x80", false, "\u2027\u202A x\xE2\x80"}, // neighbours stay
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OneLineText(c.text, c.tabsToo), c.oneLine) << c.text;
        // IsOneLineText is compared with OneLineText without tabsToo, so a tab alone does not make
        // text span lines.
        EXPECT_EQ(IsOneLineText(c.text), c.text == std::string(OneLineText(c.text, false)))
            << c.text;
    }
}
