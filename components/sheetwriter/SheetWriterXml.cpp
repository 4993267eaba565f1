#include "components/sheetwriter/SheetWriterXml.h"

#include "platform/system/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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

void SheetWriterXml::AppendSpreadsheetText(std::string& out, const std::string& text,
                                           std::size_t maxUnits) {
    // Most texts are plain ASCII, which is valid as it stands.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::string mended = ascii ? std::string() : ValidUtf8Text(text);
    const std::string& valid = ascii ? text : mended;

    std::size_t units = 0;
    std::size_t run = 0; // where the characters that pass as they are began
    std::size_t at = 0;
    while (at < valid.size()) {
        const auto lead = static_cast<unsigned char>(valid[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        units += length == 4 ? 2 : 1;
        if (units > maxUnits)
            break;
        const char* entity = nullptr;
        std::string escape;
        if (lead < 0x80) {
            if (lead == '&')
                entity = "&amp;";
            else if (lead == '<')
                entity = "&lt;";
            else if (lead == '>')
                entity = "&gt;";
            else if (lead == '_' && LooksLikeEscape(valid, at))
                entity = "_x005F_";
            else if (lead < 0x20 && lead != '\t' && lead != '\n')
                escape = HexEscape(lead);
        } else if (lead == 0xEF && static_cast<unsigned char>(valid[at + 1]) == 0xBF &&
                   (static_cast<unsigned char>(valid[at + 2]) & 0xFE) == 0xBE) {
            // U+FFFE and U+FFFF, which XML does not allow either.
            escape = HexEscape(static_cast<unsigned char>(valid[at + 2]) == 0xBE ? 0xFFFE : 0xFFFF);
        }
        if (entity || !escape.empty()) {
            out.append(valid, run, at - run);
            out += entity ? entity : escape.c_str();
            run = at + length;
        }
        at += length;
    }
    out.append(valid, run, at - run);
}
