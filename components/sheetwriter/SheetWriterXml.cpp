#include "components/sheetwriter/SheetWriterXml.h"

#include "platform/system/Text.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// "_x" four hex digits "_" at `at`: Excel would read it as an escaped character.
bool LooksLikeEscape(const std::string& text, std::size_t at) {
    if (text.compare(at, 2, "_x") != 0 || at + 7 > text.size() || text[at + 6] != '_')
        return false;
    for (std::size_t i = at + 2; i < at + 6; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// The bytes a spreadsheet text cannot carry as they are, or that may begin something it cannot:
// markup characters, control characters other than tab and line feed, the underscore of a
// would-be escape, and 0xEF, the lead byte of U+FFFE and U+FFFF.
const std::array<bool, 256>& SpecialBytes() {
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 0x20; ++c)
            t[c] = c != '\t' && c != '\n';
        for (const unsigned char c : {'&', '<', '>', '_'})
            t[c] = true;
        t[0xEF] = true;
        return t;
    }();
    return table;
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The bytes of a text ORed together, eight at a time: whether any has its high bit set.
std::uint64_t Bits(const char* bytes, std::size_t count) {
    std::uint64_t bits = 0;
    std::size_t at = 0;
    for (; at + 8 <= count; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        bits |= word;
    }
    for (; at < count; ++at)
        bits |= static_cast<unsigned char>(bytes[at]);
    return bits;
}

// Whether a byte of `word` is below `limit` (at most 0x80): the subtraction borrows into the
// high bit only there.
constexpr std::uint64_t HasByteBelow(std::uint64_t word, std::uint64_t limit) {
    return (word - kOnes * limit) & ~word & kHighBits;
}

// Whether one of the eight bytes at `bytes` may be special: a control character, a byte of a
// character beyond ASCII, or one of the markup characters and the underscore.
bool MayHoldSpecial(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    const auto has = [word](unsigned char c) { return HasByteBelow(word ^ (kOnes * c), 1); };
    return ((word & kHighBits) | HasByteBelow(word, 0x20) | has('&') | has('<') | has('>') |
            has('_')) != 0;
}

std::string HexEscape(char32_t code) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "_x%04X_", static_cast<unsigned>(code));
    return buffer;
}

} // namespace

void SheetWriterXml::Declaration() {
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
}

void SheetWriterXml::OpenTag(const std::string& name, const Attributes& attributes) {
    out_ += '<';
    out_ += name;
    for (const auto& [key, value] : attributes) {
        out_ += ' ';
        out_ += key;
        out_ += "=\"";
        out_ += EscapeAttribute(value);
        out_ += '"';
    }
}

void SheetWriterXml::Start(const std::string& name, const Attributes& attributes) {
    OpenTag(name, attributes);
    out_ += '>';
}

void SheetWriterXml::End(const std::string& name) {
    out_ += "</";
    out_ += name;
    out_ += '>';
}

void SheetWriterXml::Empty(const std::string& name, const Attributes& attributes) {
    OpenTag(name, attributes);
    out_ += "/>";
}

void SheetWriterXml::Element(const std::string& name, const std::string& text,
                             const Attributes& attributes) {
    Start(name, attributes);
    out_ += EscapeText(text);
    End(name);
}

std::string SheetWriterXml::EscapeText(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

std::string SheetWriterXml::EscapeAttribute(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : EscapeText(text)) {
        switch (c) {
        case '"':
            result += "&quot;";
            break;
        case '\n':
            result += "&#10;";
            break;
        case '\r':
            result += "&#13;";
            break;
        case '\t':
            result += "&#9;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

bool SheetWriterXml::AppendInlineString(SheetWriterBuffer& out, const std::string& text,
                                        std::size_t maxUnits, const char* after) {
    // Most texts are plain ASCII, which is valid as it stands.
    const bool ascii = (Bits(text.data(), text.size()) & kHighBits) == 0;
    const std::string mended = ascii ? std::string() : ValidUtf8Text(text);
    const std::string& valid = ascii ? text : mended;

    // Where the cell's limit cuts the text, never inside a character: every character is at
    // least one byte and one UTF-16 unit, so only a longer text needs counting.
    std::size_t end = valid.size();
    if (end > maxUnits) {
        std::size_t units = 0;
        for (std::size_t at = 0; at < valid.size();) {
            const auto lead = static_cast<unsigned char>(valid[at]);
            const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            units += length == 4 ? 2 : 1;
            if (units > maxUnits) {
                end = at;
                break;
            }
            at += length;
        }
    }

    // Blanks at either end, and tabs and line breaks anywhere, stay only where the text says so.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const bool preserve =
        end > 0 &&
        (blank(valid[0]) || blank(valid[end - 1]) || std::memchr(valid.data(), '\n', end) ||
         std::memchr(valid.data(), '\t', end) || std::memchr(valid.data(), '\r', end));
    out.Append(preserve ? "<is><t xml:space=\"preserve\">" : "<is><t>");

    const auto& special = SpecialBytes();
    std::size_t run = 0; // where the bytes that pass as they are began
    for (std::size_t at = 0; at < end; ++at) {
        // Eight bytes at a time while none of them needs a look.
        while (at + 8 <= end && !MayHoldSpecial(valid.data() + at))
            at += 8;
        if (at == end)
            break;
        const auto byte = static_cast<unsigned char>(valid[at]);
        if (!special[byte])
            continue;
        const char* entity = nullptr;
        std::string escape;
        std::size_t length = 1;
        if (byte == '&')
            entity = "&amp;";
        else if (byte == '<')
            entity = "&lt;";
        else if (byte == '>')
            entity = "&gt;";
        else if (byte == '_')
            entity = LooksLikeEscape(valid, at) ? "_x005F_" : nullptr;
        else if (byte < 0x20)
            escape = HexEscape(byte);
        else if (static_cast<unsigned char>(valid[at + 1]) == 0xBF &&
                 (static_cast<unsigned char>(valid[at + 2]) & 0xFE) == 0xBE) {
            // U+FFFE and U+FFFF (lead byte 0xEF), which XML does not allow either.
            escape = HexEscape(static_cast<unsigned char>(valid[at + 2]) == 0xBE ? 0xFFFE : 0xFFFF);
            length = 3;
        }
        if (entity || !escape.empty()) {
            out.Append(valid.data() + run, at - run);
            out.Append(entity ? entity : escape.c_str());
            at += length - 1;
            run = at + 1;
        }
    }
    out.Append(valid.data() + run, end - run);
    out.Append("</t></is>", 9);
    out.Append(after);
    return end < valid.size();
}
