#pragma once

#include "components/sheetwriter/SheetWriterBuffer.h"

#include <string>
#include <utility>
#include <vector>

// Builds one XML part of a workbook in memory, element by element in document order.
//
// Usage: SheetWriterXml xml; xml.Declaration(); xml.Start("sst", {{"xmlns", ns}});
// xml.Element("t", text); xml.End("sst"); then take Text(). Element texts and attribute values
// are escaped here, so callers pass them as they are.
class SheetWriterXml {
public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    void Declaration();
    void Start(const std::string& name, const Attributes& attributes = {});
    void End(const std::string& name);
    // An element without content: <name .../>.
    void Empty(const std::string& name, const Attributes& attributes = {});
    // <name ...>text</name>, the text escaped as markup text.
    void Element(const std::string& name, const std::string& text,
                 const Attributes& attributes = {});

    // Markup that is already escaped, as it stands.
    void Raw(const std::string& markup) { out_ += markup; }

    const std::string& Text() const { return out_; }

    // Text as element content: the markup characters as entities.
    static std::string EscapeText(const std::string& text);
    // Text as an attribute value in double quotes; line breaks and tabs as character references
    // so they survive attribute normalisation.
    static std::string EscapeAttribute(const std::string& text);
    // Appends text as an inline spreadsheet string, <is><t>...</t></is> (cell texts), and then
    // `after`: valid UTF-8 (a byte that is not becomes U+FFFD), cut after `maxUnits` UTF-16
    // units, characters that XML 1.0 cannot hold and carriage returns as _xHHHH_, an underscore
    // that would read as such an escape as _x005F_, then escaped as element content; marked to
    // keep its blanks where it has some at an end, or tabs or line breaks. Answers whether the
    // text was cut.
    static bool AppendInlineString(SheetWriterBuffer& out, const std::string& text,
                                   std::size_t maxUnits, const char* after);

private:
    void OpenTag(const std::string& name, const Attributes& attributes);

    std::string out_;
};
