/*
 * Checks that a 1x1 offscreen picture's surface, given the PDF page's font name and size, measures
 * text exactly as the page does. It compares line height, the widths of short labels and the
 * height of wrapped text, both plain and bold. Text can then be laid out without a page.
 */
#include "platform/drawing/OffscreenPicture.h"
#include "platform/drawing/PdfWriter.h"

#include <gtest/gtest.h>

namespace {

TEST(OffscreenPictureTest, MeasuresTextAsAPdfPageInTheSameFontDoes) {
    PdfWriter document;
    DrawingSurface& page = document.PageSurface();
    OffscreenPicture picture(1, 1);
    DrawingSurface& measure = picture.Graphics();
    EXPECT_EQ(measure.Width(), 1);
    EXPECT_EQ(measure.Height(), 1);
    measure.SetFontName(page.FontName());
    measure.SetFontSize(page.FontSize());
    const std::string details = "Collect the figures from every team and write a summary the board "
                                "can read.\nThen send it.";
    for (const bool bold : {false, true}) {
        page.SetBold(bold);
        measure.SetBold(bold);
        EXPECT_EQ(measure.TextLineHeight(), page.TextLineHeight());
        for (const char* text : {"Pri:", "Completed:", "Varozora:", "01/15/2024", "W"})
            EXPECT_DOUBLE_EQ(measure.MeasureWidth(text), page.MeasureWidth(text)) << text;
        EXPECT_DOUBLE_EQ(measure.WrappedTextHeight(details, 200),
                         page.WrappedTextHeight(details, 200));
    }
    // The details wrap at 200 into more than three lines, so the equal heights cover a text of
    // many lines.
    EXPECT_GT(measure.WrappedTextHeight(details, 200), 3 * measure.TextLineHeight());
}

} // namespace
