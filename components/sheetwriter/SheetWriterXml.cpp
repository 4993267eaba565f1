#include "components/sheetwriter/SheetWriterXml.h"

#include "platform/system/Text.h"

#include <array>
#include <cctype>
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

void SheetWriterXml::AppendSpreadsheetString(std::string& out, const std::string& text,
                                             std::size_t maxUnits) {
    // Most texts are plain ASCII, which is valid as it stands (one pass the compiler widens).
    unsigned char bits = 0;
    for (const char c : text)
        bits |= static_cast<unsigned char>(c);
    const std::string mended = bits < 0x80 ? std::string() : ValidUtf8Text(text);
    const std::string& valid = bits < 0x80 ? text : mended;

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
    out += preserve ? "<t xml:space=\"preserve\">" : "<t>";

    const auto& special = SpecialBytes();
    std::size_t run = 0; // where the bytes that pass as they are began
    for (std::size_t at = 0; at < end; ++at) {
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
            out.append(valid, run, at - run);
            out += entity ? entity : escape.c_str();
            at += length - 1;
            run = at + 1;
        }
    }
    out.append(valid, run, end - run);
    out += "</t>";
}
