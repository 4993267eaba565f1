/*
 * Stands in for a page surface during layout tests. Drawing calls paint nothing and instead append
 * records tagged with the current page. Measuring calls answer from the fixed per-character widths
 * and line height, so a test can work out every position by hand. The base class is given a
 * context on a 1×1 image surface, and the overrides here never draw on it.
 */
#include "support/RecordingSurface.h"

#include <cairomm/surface.h>

// The bold width is always one more than the plain width, so with the default of 5, "abc" measures
// 15 plain and 18 bold.
RecordingSurface::RecordingSurface(double width, double height, double charWidth)
    : DrawingSurface(
          Cairo::Context::create(Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 1, 1)), width,
          height),
      CharWidth(charWidth), BoldCharWidth(charWidth + 1) {}

// This is a linear search in painting order, so when the same content was painted twice the
// earlier record is answered.
const RecordingSurface::Text* RecordingSurface::Find(const std::string& content) const {
    for (const Text& text : Texts)
        if (text.Content == content)
            return &text;
    return nullptr;
}

std::vector<std::string> RecordingSurface::TextsOn(int page) const {
    std::vector<std::string> contents;
    for (const Text& text : Texts)
        if (text.Page == page)
            contents.push_back(text.Content);
    return contents;
}

void RecordingSurface::PaintText(const std::string& text, double x, double y, double wrapWidth) {
    // Page and Bold() are read when the text is painted, so a later NewPage or change of weight
    // leaves earlier records as they were.
    Texts.push_back({Page, text, x, y, wrapWidth, Bold()});
}

void RecordingSurface::StrokeLine(double x1, double y1, double x2, double y2) {
    Lines.push_back({Page, x1, y1, x2, y2, PenSize()});
}

double RecordingSurface::MeasureWidth(const std::string& text) {
    // The width counts bytes, not characters, so a multi-byte UTF-8 character counts several
    // times; "Ab" plain is 2 × 5 = 10.
    return static_cast<double>(text.size()) * (Bold() ? BoldCharWidth : CharWidth);
}

double RecordingSurface::WrappedTextHeight(const std::string& text, double wrapWidth) {
    // For example, "a\nb" has two lines and so is 20 high at the default line height.
    return static_cast<double>(WrappedLines(text, wrapWidth).size()) * LineHeight;
}

std::vector<std::string> RecordingSurface::WrappedLines(const std::string& text, double) {
    // The wrap width is ignored, and the list starts with one empty line. An empty text is one
    // line, and a trailing line feed adds an empty last line: "a\n" gives {"a", ""}.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}
