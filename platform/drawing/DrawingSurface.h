#pragma once

#include "platform/drawing/Colour.h"

#include <cairomm/context.h>
#include <memory>
#include <optional>
#include <pangomm/layout.h>
#include <string>
#include <unordered_map>
#include <vector>

// Drawing onto a cairo context (a widget, a cell, a printed or PDF page) in device units with
// the origin at the top left. Text is laid out with pango in the current font; the y given to
// PaintText is the top of its first line.
class DrawingSurface {
public:
    DrawingSurface(Cairo::RefPtr<Cairo::Context> context, double width, double height);
    virtual ~DrawingSurface() = default;

    double Width() const { return width_; }
    double Height() const { return height_; }

    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }

    Colour DrawingColour() const { return colour_; }
    void SetDrawingColour(Colour colour) { colour_ = colour; }

    // An empty font name means the system font.
    const std::string& FontName() const { return fontName_; }
    void SetFontName(const std::string& name) { fontName_ = name; }
    // In points of the surface's units (a pixel on screen, a point on a PDF page); 0 means the
    // system font's size.
    double FontSize() const { return fontSize_; }
    void SetFontSize(double points) { fontSize_ = points; }

    double PenSize() const { return penSize_; }
    void SetPenSize(double size) { penSize_ = size; }

    // The drawing and measuring calls are virtual so that a test can stand in a surface of known
    // metrics that notes what is drawn where.
    virtual void FillArea(double x, double y, double width, double height);
    // Draws text at (x, y), y being the top of the first line; a wrap width above 0 breaks the
    // text into lines no wider than that.
    virtual void PaintText(const std::string& text, double x, double y, double wrapWidth = 0);
    virtual void StrokeLine(double x1, double y1, double x2, double y2);

    // The height of one line of text in the current font.
    virtual double TextLineHeight();
    virtual double MeasureWidth(const std::string& text);
    virtual double WrappedTextHeight(const std::string& text, double wrapWidth);
    // The lines PaintText would show for the text at that wrap width, each without its line end,
    // so that a long text can be painted a piece at a time.
    virtual std::vector<std::string> WrappedLines(const std::string& text, double wrapWidth);

    // Ends the current page of a paged surface (PDF, printing) and starts the next.
    virtual void NewPage();

    const Cairo::RefPtr<Cairo::Context>& Context() const { return context_; }

private:
    // The surface's one layout, holding the text in the current font at that wrap width.
    Glib::RefPtr<Pango::Layout> MakeLayout(const std::string& text, double wrapWidth);
    // A kept layout of a short one-line text in the current font. Reports draw the same labels,
    // codes and dates on every note; shaping each once saves most of a page's layout work.
    Glib::RefPtr<Pango::Layout> ShortTextLayout(const std::string& text);
    Pango::FontDescription CurrentFont();
    void UseColour();

    // What the layout's font was made from.
    struct LayoutFont {
        std::string Name;
        double Size;
        bool Bold;
        bool operator==(const LayoutFont& other) const {
            return Name == other.Name && Size == other.Size && Bold == other.Bold;
        }
    };

    Cairo::RefPtr<Cairo::Context> context_;
    double width_;
    double height_;
    bool bold_ = false;
    Colour colour_{0, 0, 0};
    std::string fontName_;
    double fontSize_ = 0;
    double penSize_ = 1;
    Glib::RefPtr<Pango::Layout> layout_;
    std::optional<LayoutFont> layoutFont_;
    std::unique_ptr<Pango::FontDescription> systemFont_; // read once: asking GTK costs a lookup
    static constexpr std::size_t kShortText = 24;        // bytes
    static constexpr std::size_t kShortTextsKept = 512;  // then they are dropped and made anew
    std::unordered_map<std::string, Glib::RefPtr<Pango::Layout>> shortTexts_; // bold flag + text
    LayoutFont shortTextsFont_{"", 0, false}; // the font name and size they were made in
};
