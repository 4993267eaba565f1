/*
 * Numbers distinct texts in the order they are first used and writes them as the shared-strings
 * part. Xml lists the entries in that same order, so a text's number is its position in the list,
 * while count is the number of Index calls.
 */
#include "components/sheetwriter/SheetWriterSharedStrings.h"

#include "components/sheetwriter/SheetWriterXml.h"

namespace {

// Leading or trailing blanks, or a tab or line break anywhere, need xml:space="preserve" so that
// readers keep them.
bool NeedsPreserve(const std::string& text) {
    if (text.empty())
        return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return blank(text.front()) || blank(text.back()) ||
           text.find_first_of("\t\n\r") != std::string::npos;
}

} // namespace

std::uint32_t SheetWriterSharedStrings::Index(const std::string& text) {
    ++references_;
    // emplace leaves an existing entry untouched, so a repeated text keeps its first number;
    // texts_ points at the map's own key, which stays valid when the map rehashes.
    const auto [at, added] = numbers_.emplace(text, static_cast<std::uint32_t>(texts_.size()));
    if (added)
        texts_.push_back(&at->first);
    return at->second;
}

std::string SheetWriterSharedStrings::Xml() const {
    SheetWriterXml xml;
    xml.Declaration();
    xml.Start("sst", {{"xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
                      {"count", std::to_string(references_)},
                      {"uniqueCount", std::to_string(texts_.size())}});
    for (const std::string* text : texts_) {
        xml.Start("si");
        if (NeedsPreserve(*text))
            xml.Start("t", {{"xml:space", "preserve"}});
        else
            xml.Start("t");
        xml.Raw(SheetWriterXml::EscapeSpreadsheetText(*text));
        xml.End("t");
        xml.End("si");
    }
    xml.End("sst");
    return xml.Text();
}
