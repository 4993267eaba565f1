#include "components/sheetwriter/SheetWriterXml.h"

#include "platform/system/Text.h"

#include <cctype>
#include <cstdio>

namespace {

// The code point of the valid UTF-8 sequence at `at` and its length.
char32_t DecodeAt(const std::string& text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return code;
}

bool AllowedInXml(char32_t code) {
    if (code < 0x20)
        return code == '\t' || code == '\n';
    return code != 0xFFFE && code != 0xFFFF;
}

// "_x" four hex digits "_" at `at`: Excel would read it as an escaped character.
bool LooksLikeEscape(const std::string& text, std::size_t at) {
    if (text.compare(at, 2, "_x") != 0 || at + 7 > text.size() || text[at + 6] != '_')
        return false;
    for (std::size_t i = at + 2; i < at + 6; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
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

std::string SheetWriterXml::EscapeSpreadsheetText(const std::string& text) {
    const std::string valid = ValidUtf8Text(text);
    std::string result;
    result.reserve(valid.size());
    for (std::size_t at = 0; at < valid.size();) {
        std::size_t length;
        const char32_t code = DecodeAt(valid, at, length);
        if (!AllowedInXml(code))
            result += HexEscape(code);
        else if (code == '_' && LooksLikeEscape(valid, at))
            result += "_x005F_";
        else
            result.append(valid, at, length);
        at += length;
    }
    return EscapeText(result);
}
