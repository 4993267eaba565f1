/*
 * Tests the drawing surface on a 200x100 RGB24 image surface with no display. Fills and strokes
 * are read back as pixels, and text is measured in the current font, including short texts laid
 * out once and kept. Text is painted below its given top line, wrapped text is split into lines,
 * and many surfaces must not register the pango binding again. Each test gets a fresh image and
 * surface from the fixture. PixelAt flushes before it reads.
 */
#include "platform/drawing/DrawingSurface.h"

#include <algorithm>
#include <cairomm/surface.h>
#include <gtest/gtest.h>
#include <pango/pango.h>

namespace {

// Drawing needs no display: these run on a plain image surface.
class DrawingSurfaceTest : public ::testing::Test {
protected:
    // RGB24 stores each pixel as a 32-bit word with red in bits 16–23, green in 8–15 and blue in
    // 0–7; PixelAt unpacks them that way.
    Cairo::RefPtr<Cairo::ImageSurface> image =
        Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, 200, 100);
    // The size is given apart from the context and must match the image, 200x100.
    DrawingSurface surface{Cairo::Context::create(image), 200, 100};

    Colour PixelAt(int x, int y) {
        // Flushing makes pending cairo drawing reach the pixel data before it is read.
        image->flush();
        // Rows lie stride bytes apart, which may exceed 4×width; for (199, 99) the read starts 99
        // strides in, then takes the 199th word.
        auto* pixel =
            reinterpret_cast<const uint32_t*>(image->get_data() + y * image->get_stride()) + x;
        return {static_cast<int>((*pixel >> 16) & 0xff), static_cast<int>((*pixel >> 8) & 0xff),
                static_cast<int>(*pixel & 0xff)};
    }
};

TEST_F(DrawingSurfaceTest, FillsAndStrokesInTheDrawingColour) {
    EXPECT_EQ(surface.Width(), 200);
    EXPECT_EQ(surface.Height(), 100);
    surface.SetDrawingColour({202, 255, 202});
    surface.FillArea(0, 0, surface.Width(), surface.Height());
    EXPECT_EQ(PixelAt(0, 0), (Colour{202, 255, 202}));
    EXPECT_EQ(PixelAt(199, 99), (Colour{202, 255, 202}));

    surface.SetDrawingColour({0, 0, 255});
    surface.SetPenSize(4);
    // A 4-wide pen along y=50 covers about rows 48–52, so row 50 turns blue while row 40 keeps the
    // fill.
    surface.StrokeLine(0, 50, 200, 50);
    EXPECT_EQ(PixelAt(100, 50), (Colour{0, 0, 255}));
    EXPECT_EQ(PixelAt(100, 40), (Colour{202, 255, 202}));
}

TEST_F(DrawingSurfaceTest, MeasuresTextInTheCurrentFont) {
    surface.SetFontSize(12);
    double plain = surface.MeasureWidth("Started Date");
    EXPECT_GT(plain, 0);
    EXPECT_GT(surface.MeasureWidth("Started Date, Completion Date"), plain);
    surface.SetBold(true);
    EXPECT_GT(surface.MeasureWidth("Started Date"), plain);
    surface.SetBold(false);

    double line = surface.TextLineHeight();
    surface.SetFontSize(24);
    EXPECT_GT(surface.TextLineHeight(), line * 1.5);
    surface.SetFontSize(12);

    const std::string details = "a line of details long enough to need several lines here";
    // A wrap width of 0 means no wrapping, so the long text takes one line; at width 80 it needs
    // three lines or more.
    EXPECT_DOUBLE_EQ(surface.WrappedTextHeight(details, 0), line);
    EXPECT_GE(surface.WrappedTextHeight(details, 80), 3 * line);
}

TEST_F(DrawingSurfaceTest, AShortTextMeasuredAgainFollowsEveryChangeOfTheFont) {
    // Short texts are laid out once and kept; a kept one must never answer for another font.
    surface.SetFontSize(12);
    const double plain = surface.MeasureWidth("Pri:");
    surface.SetBold(true);
    const double bold = surface.MeasureWidth("Pri:");
    surface.SetBold(false);
    EXPECT_GT(bold, plain);
    EXPECT_DOUBLE_EQ(surface.MeasureWidth("Pri:"), plain);
    surface.SetFontSize(24);
    // Doubling the size roughly doubles the width, within 20%.
    EXPECT_NEAR(surface.MeasureWidth("Pri:"), 2 * plain, plain * 0.2);
    surface.SetFontSize(12);
    surface.SetFontName("Monospace");
    EXPECT_NE(surface.MeasureWidth("Pri:"), plain);
    // In Monospace, narrow and wide letters measure the same.
    EXPECT_DOUBLE_EQ(surface.MeasureWidth("iiii"), surface.MeasureWidth("MMMM"));
    // An empty name goes back to the starting font, so the width matches the first one again.
    surface.SetFontName("");
    EXPECT_DOUBLE_EQ(surface.MeasureWidth("Pri:"), plain);
}

// The y given to PaintText is the text's top: all ink must lie in rows 50 and below.
TEST_F(DrawingSurfaceTest, PaintsTextBelowItsTopLine) {
    surface.SetDrawingColour({255, 255, 255});
    surface.FillArea(0, 0, 200, 100);
    surface.SetDrawingColour({0, 0, 0});
    surface.SetFontSize(20);
    surface.PaintText("HHHH", 10, 50);
    bool inkAbove = false, inkBelow = false;
    for (int x = 0; x < 200; ++x) {
        for (int y = 0; y < 50; ++y)
            inkAbove |= PixelAt(x, y) != Colour{255, 255, 255};
        for (int y = 50; y < 100; ++y)
            inkBelow |= PixelAt(x, y) != Colour{255, 255, 255};
    }
    EXPECT_FALSE(inkAbove);
    EXPECT_TRUE(inkBelow);
}

TEST_F(DrawingSurfaceTest, GivesTheLinesOfAWrappedTextWithoutTheirLineEnds) {
    surface.SetFontSize(10);
    const std::string text = "alpha beta gamma delta epsilon zeta eta theta\n\nlast";
    const std::vector<std::string> lines = surface.WrappedLines(text, 80);
    ASSERT_GE(lines.size(), 5u);
    // The blank line between the two line ends stays as an empty entry.
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "last");
    // Every character but the line ends is in exactly one line, in order.
    std::string joined;
    for (const std::string& line : lines)
        joined += line;
    std::string withoutLineEnds = text;
    withoutLineEnds.erase(std::remove(withoutLineEnds.begin(), withoutLineEnds.end(), '\n'),
                          withoutLineEnds.end());
    EXPECT_EQ(joined, withoutLineEnds);
    for (const std::string& line : lines) {
        // A line may pass 80 by at most one space, which allows for a space kept at the end of a
        // wrapped line.
        EXPECT_LE(surface.MeasureWidth(line), 80 + surface.MeasureWidth(" ")) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
    // Painted one under the other, the lines take the room of the whole text.
    double height = 0;
    for (const std::string& line : lines)
        height += surface.WrappedTextHeight(line, 80);
    EXPECT_NEAR(height, surface.WrappedTextHeight(text, 80), 0.01);
}

// glibmm keeps one wrapping entry per registration of a type, and notes the newest entry's
// number on the type; registering pangomm's types again makes a new one each time.
std::uintptr_t PangoLayoutWrapEntry() {
    const GQuark quark = g_quark_try_string("glibmm__Glib::quark_");
    return quark ? reinterpret_cast<std::uintptr_t>(g_type_get_qdata(PANGO_TYPE_LAYOUT, quark)) : 0;
}

// The first measure sets the binding up; fifty more surfaces must leave the noted entry unchanged.
TEST_F(DrawingSurfaceTest, ManySurfacesSetThePangoBindingUpOnlyOnce) {
    surface.MeasureWidth("first");
    const std::uintptr_t entry = PangoLayoutWrapEntry();
    ASSERT_NE(entry, 0u);
    // As a list does: a surface for every cell of every repaint.
    for (int cell = 0; cell < 50; ++cell) {
        DrawingSurface cellSurface(Cairo::Context::create(image), 20, 10);
        EXPECT_GT(cellSurface.MeasureWidth("cell"), 0);
    }
    EXPECT_EQ(PangoLayoutWrapEntry(), entry);
}

} // namespace
