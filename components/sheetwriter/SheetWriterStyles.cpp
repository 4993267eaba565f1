/*
 * Keeps the distinct cell formats in order of first use and writes the styles part from them.
 * XfIndex finds a Values in xfs_, whose slot 0 is made by the constructor, and appends it if it is
 * new; the format overload caches up to 16 revisions to skip that search. Xml then derives the
 * font, border and number-format lists from xfs_ and writes each cell format with its positions in
 * those lists. Xml must therefore run after every cell has asked for its index.
 */
#include "components/sheetwriter/SheetWriterStyles.h"

#include "components/sheetwriter/SheetWriterXml.h"

#include <algorithm>
#include <array>

namespace {

const char* const kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Number formats of the file's own start here; lower numbers are built in.
constexpr int kFirstCustomNumberFormat = 164;

// Indexed by the format's border style values; WriteBorder never looks up NoBorder and writes an
// empty side element for it instead.
const std::array<const char*, 14> kBorderStyles = {"",
                                                   "thin",
                                                   "medium",
                                                   "dashed",
                                                   "dotted",
                                                   "thick",
                                                   "double",
                                                   "hair",
                                                   "mediumDashed",
                                                   "dashDot",
                                                   "mediumDashDot",
                                                   "dashDotDot",
                                                   "mediumDashDotDot",
                                                   "slantDashDot"};
// Indexed by the format's alignment values; Xml skips the defaults (HorizontalGeneral,
// VerticalBottom) and writes no attribute for them.
const std::array<const char*, 8> kHorizontal = {
    "", "left", "center", "right", "fill", "justify", "centerContinuous", "distributed"};
const std::array<const char*, 5> kVertical = {"", "top", "center", "justify", "distributed"};

// Answers the value's position, appending the value when it is absent, so equal values always
// share a position and positions follow first use.
template <class T> std::size_t IndexIn(std::vector<T>& list, const T& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end())
        return static_cast<std::size_t>(found - list.begin());
    list.push_back(value);
    return list.size() - 1;
}

// Bold is the only thing that varies between fonts, so a list of bools is enough to tell the fonts
// apart.
void WriteFont(SheetWriterXml& xml, bool bold) {
    xml.Start("font");
    if (bold)
        xml.Empty("b");
    xml.Empty("sz", {{"val", "11"}});
    xml.Empty("name", {{"val", "Calibri"}});
    xml.Empty("family", {{"val", "2"}});
    xml.End("font");
}

// styles holds the sides as left, right, top, bottom, matching sides[] index for index; the
// diagonal is always empty.
void WriteBorder(SheetWriterXml& xml, const std::array<int, 4>& styles) {
    static const char* const sides[] = {"left", "right", "top", "bottom"};
    xml.Start("border");
    for (int side = 0; side < 4; ++side) {
        if (styles[side] == SheetWriterFormat::NoBorder) {
            xml.Empty(sides[side]);
        } else {
            xml.Start(sides[side], {{"style", kBorderStyles[styles[side]]}});
            xml.Empty("color", {{"auto", "1"}});
            xml.End(sides[side]);
        }
    }
    xml.Empty("diagonal");
    xml.End("border");
}

} // namespace

// xfs_ starts with one default Values, so index 0 is the default format, and Xml always writes at
// least one font and one border.
SheetWriterStyles::SheetWriterStyles() : xfs_(1) {}

std::uint32_t SheetWriterStyles::XfIndex(const SheetWriterFormat::Values& values) {
    return static_cast<std::uint32_t>(IndexIn(xfs_, values));
}

// A revision already in known_ skips the linear search of xfs_; a format whose Revision() differs
// from every entry is looked up again.
std::uint32_t SheetWriterStyles::XfIndex(const SheetWriterFormat& format) {
    for (const Known& known : known_)
        if (known.Revision == format.Revision())
            return known.Index;
    // A workbook uses a few formats; one that changes all the time is counted afresh.
    if (known_.size() == 16)
        known_.erase(known_.begin());
    known_.push_back({format.Revision(), XfIndex(format.Current())});
    return known_.back().Index;
}

std::string SheetWriterStyles::Xml() const {
    // Fonts, borders and number formats in the order the cell formats first need them; the
    // default format needs the plain font and no border.
    std::vector<bool> fonts;
    std::vector<std::array<int, 4>> borders;
    std::vector<std::string> numberFormats;
    struct Ids {
        std::size_t font, border;
        int numberFormat;
    };
    std::vector<Ids> ids;
    for (const SheetWriterFormat::Values& xf : xfs_) {
        // Example: if xfs_ holds a plain format, a bold one, and a bold one with format "0.00",
        // fonts becomes {false, true} with font ids 0, 1, 1, and the third gets numFmtId 164.
        Ids id{IndexIn(fonts, xf.Bold), IndexIn(borders, xf.Border), 0};
        // An empty NumberFormat keeps built-in format 0; each distinct custom code gets 164 plus
        // its position in numberFormats.
        if (!xf.NumberFormat.empty())
            id.numberFormat = kFirstCustomNumberFormat +
                              static_cast<int>(IndexIn(numberFormats, xf.NumberFormat));
        ids.push_back(id);
    }

    SheetWriterXml xml;
    xml.Declaration();
    xml.Start("styleSheet", {{"xmlns", kMainNamespace}});
    if (!numberFormats.empty()) {
        xml.Start("numFmts", {{"count", std::to_string(numberFormats.size())}});
        for (std::size_t i = 0; i < numberFormats.size(); ++i)
            xml.Empty("numFmt", {{"numFmtId", std::to_string(kFirstCustomNumberFormat + i)},
                                 {"formatCode", numberFormats[i]}});
        xml.End("numFmts");
    }
    xml.Start("fonts", {{"count", std::to_string(fonts.size())}});
    for (bool bold : fonts)
        WriteFont(xml, bold);
    xml.End("fonts");
    // Every cell format uses fill 0, so the fill list is fixed.
    xml.Start("fills", {{"count", "2"}});
    for (const char* pattern : {"none", "gray125"}) {
        xml.Start("fill");
        xml.Empty("patternFill", {{"patternType", pattern}});
        xml.End("fill");
    }
    xml.End("fills");
    xml.Start("borders", {{"count", std::to_string(borders.size())}});
    for (const auto& border : borders)
        WriteBorder(xml, border);
    xml.End("borders");
    // The single base record that every xf names with xfId 0 and that the Normal cell style refers
    // to.
    xml.Start("cellStyleXfs", {{"count", "1"}});
    xml.Empty("xf", {{"numFmtId", "0"}, {"fontId", "0"}, {"fillId", "0"}, {"borderId", "0"}});
    xml.End("cellStyleXfs");

    xml.Start("cellXfs", {{"count", std::to_string(xfs_.size())}});
    for (std::size_t i = 0; i < xfs_.size(); ++i) {
        const SheetWriterFormat::Values& xf = xfs_[i];
        // ids was filled by the same loop over xfs_, so ids[i] belongs to xfs_[i].
        SheetWriterXml::Attributes attributes = {{"numFmtId", std::to_string(ids[i].numberFormat)},
                                                 {"fontId", std::to_string(ids[i].font)},
                                                 {"fillId", "0"},
                                                 {"borderId", std::to_string(ids[i].border)},
                                                 {"xfId", "0"}};
        // The apply flags are set only where a format differs from the base record, which uses
        // number format, font and border 0.
        if (ids[i].numberFormat != 0)
            attributes.push_back({"applyNumberFormat", "1"});
        if (ids[i].font != 0)
            attributes.push_back({"applyFont", "1"});
        if (ids[i].border != 0)
            attributes.push_back({"applyBorder", "1"});
        SheetWriterXml::Attributes alignment;
        if (xf.Horizontal != SheetWriterFormat::HorizontalGeneral)
            alignment.push_back({"horizontal", kHorizontal[xf.Horizontal]});
        if (xf.Vertical != SheetWriterFormat::VerticalBottom)
            alignment.push_back({"vertical", kVertical[xf.Vertical]});
        if (xf.Wrap)
            alignment.push_back({"wrapText", "1"});
        // A format with no alignment attributes is a bare xf; otherwise alignment becomes a child
        // and applyAlignment is added.
        if (alignment.empty()) {
            xml.Empty("xf", attributes);
        } else {
            attributes.push_back({"applyAlignment", "1"});
            xml.Start("xf", attributes);
            xml.Empty("alignment", alignment);
            xml.End("xf");
        }
    }
    xml.End("cellXfs");

    xml.Start("cellStyles", {{"count", "1"}});
    xml.Empty("cellStyle", {{"name", "Normal"}, {"xfId", "0"}, {"builtinId", "0"}});
    xml.End("cellStyles");
    xml.Empty("dxfs", {{"count", "0"}});
    xml.Empty("tableStyles", {{"count", "0"}});
    xml.End("styleSheet");
    return xml.Text();
}
