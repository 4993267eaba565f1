/*
 * Drives ReportPages against a RecordingSurface, which records every text and line with its page,
 * position, boldness and wrap width, and checks the report layout by exact coordinates. Each test
 * builds pages through MakePages, whose header painter draws the standard header and counts how
 * often it was painted, then adds notes with AddNote and reads the recorded texts back. The
 * expected numbers follow the recording surface's metrics: plain characters 5 wide and bold ones
 * 6, on a page 612 wide with a 36 margin. That puts the right margin at 576 and gives wrapped
 * details 540.
 */
#include "reports/ReportPages.h"
#include "support/RecordingSurface.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// One text expected after the page header: its exact string, its position and whether it is drawn
// bold.
struct Expected {
    std::string Content;
    double X;
    double Y;
    bool Bold;
};

// Line height 14 (text 10 + 4), so the first note of a page starts at 36 + 2 * 14 = 64.
class ReportPagesTest : public ::testing::Test {
protected:
    // Both surfaces may be the same object; the second is where widths are measured, and the PDF
    // test passes a separate one with wider characters. The painter runs for every new page, so
    // headers ends up equal to the page count. Dates default to the Fixed columns.
    ReportPages MakePages(DrawingSurface& page, DrawingSurface& measure,
                          ReportPages::DateColumns dates = ReportPages::DateColumns::Fixed) {
        return ReportPages(
            page, measure,
            [this](DrawingSurface& surface, std::int64_t number, double margin) {
                ReportPages::PaintHeader(surface, "Ada", number, margin);
                ++headers;
            },
            dates);
    }

    // A note with only its title and details set, for tests about placement rather than labels.
    static ReportRow Note(const std::string& title, const std::string& details = "") {
        ReportRow row;
        row.Title = title;
        row.Details = details;
        return row;
    }

    // Sets every field so that both rows of labels are drawn: category 1 prints as Task, stage 1
    // as In Varozora and the Varozora value 40 as 40%. Its three-line details are the only wrapped
    // text in the block.
    static ReportRow FullNote() {
        ReportRow row;
        row.Priority = 3;
        row.Category = 1;
        row.Title = "Plan";
        row.Details = "one\ntwo\nthree";
        row.Stage = 1;
        row.Varozora = 40;
        row.EntryDate = "01/02/2024";
        row.DueDate = "02/03/2024";
        row.StartedDate = "03/04/2024";
        row.CompletionDate = "04/05/2024";
        return row;
    }

    // The texts drawn after the page header, checked one by one.
    static void ExpectBlock(const RecordingSurface& page, const std::vector<Expected>& expected) {
        // Texts 0 and 1 are always the header's title and page number, so the block starts at
        // index 2 and nothing may follow it.
        ASSERT_EQ(page.Texts.size(), 2 + expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const RecordingSurface::Text& text = page.Texts[2 + i];
            EXPECT_EQ(text.Content, expected[i].Content) << i;
            EXPECT_DOUBLE_EQ(text.X, expected[i].X) << expected[i].Content;
            EXPECT_DOUBLE_EQ(text.Y, expected[i].Y) << expected[i].Content;
            EXPECT_EQ(text.Bold, expected[i].Bold) << expected[i].Content;
            // Only the details wrap, to the 540 between the margins; every label and value has a
            // wrap width of 0.
            EXPECT_EQ(text.WrapWidth, expected[i].Content == "one\ntwo\nthree" ? 540 : 0)
                << expected[i].Content;
        }
    }

    // Counts header painter calls; the page-break test resets it between its two page heights.
    int headers = 0;
};

TEST_F(ReportPagesTest, TheHeaderNamesTheOwnerAsTypedAndEndsThePageNumberAtTheRightMargin) {
    // The owner is set before " Varozora Report" unchanged: an empty owner leaves the leading
    // space, and blanks around a name are kept.
    const struct {
        std::string Owner;
        std::int64_t Page;
        std::string Title;
    } cases[] = {
        {"Ada", 1, "Ada Varozora Report"},
        {"", 9, " Varozora Report"},
        {" Ada  ", 10, " Ada   Varozora Report"},
    };
    for (const auto& c : cases) {
        RecordingSurface page(612, 792);
        // A pen of 2 shows that the header rule uses the surface's current pen rather than one of
        // its own.
        page.SetPenSize(2);
        ReportPages::PaintHeader(page, c.Owner, c.Page, 36);
        ASSERT_EQ(page.Texts.size(), 2u);
        EXPECT_EQ(page.Texts[0].Content, c.Title);
        EXPECT_EQ(page.Texts[0].X, 36);
        EXPECT_EQ(page.Texts[0].Y, 36);
        EXPECT_TRUE(page.Texts[0].Bold);
        // For page 10, "Page 10" is 7 plain characters, 35 wide, so it has to start at 541.
        const std::string number = "Page " + std::to_string(c.Page);
        EXPECT_EQ(page.Texts[1].Content, number);
        EXPECT_FALSE(page.Texts[1].Bold);
        EXPECT_EQ(page.Texts[1].Y, 36);
        // Measured plain, ending at the right margin: the longer number starts further left.
        EXPECT_EQ(page.Texts[1].X + 5 * number.size(), 576);
        // The rule lies at 50, one line height under the header text at 36, and runs from margin
        // to margin.
        ASSERT_EQ(page.Lines.size(), 1u);
        const RecordingSurface::Line& rule = page.Lines[0];
        EXPECT_EQ(std::vector<double>({rule.X1, rule.Y1, rule.X2, rule.Y2, rule.PenSize}),
                  std::vector<double>({36, 50, 576, 50, 2}));
        // After drawing its bold title, the header must leave the surface with bold off.
        EXPECT_FALSE(page.Bold());
    }
}

// A fresh ReportPages paints page 1 and its header when it is built, before any note is added.
TEST_F(ReportPagesTest, AReportWithoutNotesIsOnePageWithTheHeaderOnly) {
    RecordingSurface page(612, 792);
    ReportPages pages = MakePages(page, page);
    EXPECT_EQ(pages.PageNumber(), 1);
    EXPECT_EQ(page.TextsOn(1), (Strings{"Ada Varozora Report", "Page 1"}));
    EXPECT_EQ(page.Page, 1);
    EXPECT_EQ(headers, 1);
}

TEST_F(ReportPagesTest, ThePrintedBlockStandsWhereItsLabelsAndTheirBoldWidthsPutIt) {
    RecordingSurface page(612, 792);
    page.SetBold(true); // the layout draws plain text plain, whatever it was given
    ReportPages pages = MakePages(page, page);
    // "Pri:" is 4 bold characters, 24 wide, so "3" stands at 36 + 24 + 8 = 68, and "Cat:" follows
    // 16 after the 5-wide value, at 89. "Title:", "Varozora:", "Entry:" and "Due:" start at fixed
    // columns. In Fixed mode the Started and Completed dates stand at 106 and 346 rather than 8
    // after their labels (92 and 324).
    pages.AddNote(FullNote());
    // Labels are measured as drawn, bold (6 a character), values plain (5), so each value
    // stands a full 8 after its label.
    ExpectBlock(page, {
                          {"Pri:", 36, 64, true},
                          {"3", 68, 64, false},
                          {"Cat:", 89, 64, true},
                          {"Task", 121, 64, false},
                          {"Title:", 286, 64, true},
                          {"Plan", 330, 64, false},
                          {"one\ntwo\nthree", 36, 78, false},
                          {"Stage:", 36, 108, true},
                          {"In Varozora", 80, 108, false},
                          {"Varozora:", 156, 108, true},
                          {"40%", 218, 108, false},
                          {"Entry:", 316, 108, true},
                          {"01/02/2024", 360, 108, false},
                          {"Due:", 466, 108, true},
                          {"02/03/2024", 498, 108, false},
                          {"Started:", 36, 122, true},
                          {"03/04/2024", 106, 122, false},
                          {"Completed:", 256, 122, true},
                          {"04/05/2024", 346, 122, false},
                      });
    ASSERT_EQ(page.Lines.size(), 2u);
    const RecordingSurface::Line& rule = page.Lines[1];
    EXPECT_EQ(std::vector<double>({rule.X1, rule.Y1, rule.X2, rule.Y2, rule.PenSize}),
              std::vector<double>({36, 136, 576, 136, 0.5}));
}

TEST_F(ReportPagesTest, ThePdfBlockMeasuresOnItsOwnSurfaceAndSetsTheDatesAfterTheirLabels) {
    RecordingSurface page(612, 792);
    // The expected positions follow 7 per plain and 8 per bold character on this surface: "Pri:"
    // is 32 wide, so "3" stands at 36 + 32 + 8 = 76.
    RecordingSurface measure(1, 1, 7);
    // AfterLabels puts every date 8 after its own label: "Started:" is 64 wide, so its date stands
    // at 36 + 64 + 8 = 108, and the 80-wide "Completed:" puts its date at 344.
    ReportPages pages = MakePages(page, measure, ReportPages::DateColumns::AfterLabels);
    pages.AddNote(FullNote());
    ExpectBlock(page, {
                          {"Pri:", 36, 64, true},
                          {"3", 76, 64, false},
                          {"Cat:", 99, 64, true},
                          {"Task", 139, 64, false},
                          {"Title:", 286, 64, true},
                          {"Plan", 342, 64, false},
                          {"one\ntwo\nthree", 36, 78, false},
                          {"Stage:", 36, 108, true},
                          {"In Varozora", 92, 108, false},
                          {"Varozora:", 156, 108, true},
                          {"40%", 236, 108, false},
                          {"Entry:", 316, 108, true},
                          {"01/02/2024", 372, 108, false},
                          {"Due:", 466, 108, true},
                          {"02/03/2024", 506, 108, false},
                          {"Started:", 36, 122, true},
                          {"03/04/2024", 108, 122, false},
                          {"Completed:", 256, 122, true},
                          {"04/05/2024", 344, 122, false},
                      });
    // The header measures on the page it is drawn on.
    EXPECT_EQ(page.Find("Page 1")->X, 576 - 30);
    // The measuring surface is only measured on; nothing may be drawn there.
    EXPECT_TRUE(measure.Texts.empty());
}

TEST_F(ReportPagesTest, CodesOutsideTheirListsLeaveTheLabelEmpty) {
    RecordingSurface page(612, 792);
    ReportPages pages = MakePages(page, page);
    // Priority is printed as its number even when negative, while category 5 and stage 3 lie
    // outside their lists.
    ReportRow row = Note("odd");
    row.Priority = -1;
    row.Category = 5;
    row.Stage = 3;
    pages.AddNote(row);
    // Texts 2 to 5 are the Pri: and Cat: pairs of the first row, and text 8 is the empty details,
    // so texts 9 and 10 are the stage pair.
    const Strings texts = page.TextsOn(1);
    EXPECT_EQ(Strings(texts.begin() + 2, texts.begin() + 6), (Strings{"Pri:", "-1", "Cat:", ""}));
    EXPECT_EQ(Strings(texts.begin() + 9, texts.begin() + 11), (Strings{"Stage:", ""}));
}

TEST_F(ReportPagesTest, ANoteGoesOverWhenItWouldEndBelowTheBottomLimitButNotWhenItEndsOnIt) {
    // A note with empty details still takes a details line: 4 * 14 + 14 = 70 high. Two of them
    // end at 64 + 140 = 204, which is the bottom limit of a page 240 high.
    for (const double height : {240.0, 239.0}) {
        RecordingSurface page(612, height);
        // A pen of 2 tells the header rules apart from the notes' 0.5 rules, and it shows whether
        // the pen is given back afterwards.
        page.SetPenSize(2);
        ReportPages pages = MakePages(page, page);
        for (const char* title : {"n1", "n2", "n3", "n4", "n5"})
            pages.AddNote(Note(title));

        // At height 240 the bottom limit is 204, which two notes reach exactly, so each page holds
        // two notes. At 239 the limit is 203, so the second note goes over and every page holds
        // one.
        const std::vector<int> expectedPages =
            height == 240 ? std::vector<int>{1, 1, 2, 2, 3} : std::vector<int>{1, 2, 3, 4, 5};
        std::vector<int> notePages;
        std::vector<double> noteTops;
        for (const char* title : {"n1", "n2", "n3", "n4", "n5"}) {
            notePages.push_back(page.Find(title)->Page);
            noteTops.push_back(page.Find(title)->Y);
        }
        EXPECT_EQ(notePages, expectedPages) << height;
        EXPECT_EQ(noteTops[0], 64);
        EXPECT_EQ(noteTops[2], 64);
        if (height == 240) {
            // The second note starts 70 below the first, at 64 + 70 = 134.
            EXPECT_EQ(noteTops[1], 134);
        }
        EXPECT_EQ(page.Find("Stage:")->Y, 64 + 14 + 14); // the empty details took a line
        EXPECT_EQ(pages.PageNumber(), expectedPages.back());
        EXPECT_EQ(headers, expectedPages.back());
        // Every new page opens with its own header, numbered in order.
        for (int number = 1; number <= expectedPages.back(); ++number) {
            const Strings texts = page.TextsOn(number);
            ASSERT_GE(texts.size(), 2u);
            EXPECT_EQ(texts[0], "Ada Varozora Report");
            EXPECT_EQ(texts[1], "Page " + std::to_string(number));
        }
        // Every note's rule is thin, and every header rule keeps the surface's own pen.
        for (const RecordingSurface::Line& line : page.Lines)
            EXPECT_EQ(line.PenSize, line.Y1 == 50 ? 2 : 0.5);
        // Drawing a note's thin rule must leave the surface with its pen of 2 again.
        EXPECT_EQ(page.PenSize(), 2);
        // The header count would otherwise carry over into the second height.
        headers = 0;
    }
}

TEST_F(ReportPagesTest, DetailsTallerThanAPageStartWhereTheyStandAndRunOnAcrossPages) {
    // Bottom limit 204; a page holds twelve lines of details below a note's first line.
    std::string tall;
    Strings lines;
    // Twenty numbered lines joined by newlines, so that each can be found by its own text once
    // drawn.
    for (int i = 1; i <= 20; ++i) {
        lines.push_back("line " + std::to_string(i));
        tall += (i > 1 ? "\n" : "") + lines.back();
    }
    struct Place {
        std::string Text;
        int Page;
        double Y;
    };
    // Details lines step 10 apart and each must end by 204. From 78, a page fits twelve lines, at
    // 78 to 188; a fresh page from 64 fits fourteen, at 64 to 194.
    const struct {
        bool TallFirst;
        std::vector<Place> Places;
        Place Stage; // the tall note's, right after its last line
        int Pages;
    } cases[] = {
        // First on the report: page 1 holds it, not the header alone.
        {true,
         {{"tall", 1, 64}, {"line 1", 1, 78}, {"line 13", 2, 64}, {"after", 3, 64}},
         {"Stage:", 2, 144},
         3},
        // After a note: it takes the rest of that page.
        {false,
         {{"before", 1, 64},
          {"tall", 1, 134},
          {"line 1", 1, 148},
          {"line 6", 2, 64},
          {"line 20", 3, 64},
          {"after", 3, 116}},
         {"Stage:", 3, 74},
         3},
    };
    for (const auto& c : cases) {
        RecordingSurface page(612, 240);
        ReportPages pages = MakePages(page, page);
        if (!c.TallFirst)
            pages.AddNote(Note("before"));
        pages.AddNote(Note("tall", tall));
        pages.AddNote(Note("after"));

        for (const Place& place : c.Places) {
            const RecordingSurface::Text* text = page.Find(place.Text);
            ASSERT_NE(text, nullptr) << place.Text;
            EXPECT_EQ(text->Page, place.Page) << place.Text << " first " << c.TallFirst;
            EXPECT_EQ(text->Y, place.Y) << place.Text << " first " << c.TallFirst;
        }
        EXPECT_EQ(pages.PageNumber(), c.Pages);
        Strings painted;
        for (const RecordingSurface::Text& text : page.Texts)
            if (text.Content.rfind("line ", 0) == 0)
                painted.push_back(text.Content);
        // Every line is drawn exactly once and in order, with none lost or repeated at a page
        // break.
        EXPECT_EQ(painted, lines);
        // No text may reach below the bottom limit, even on pages that break in the middle of
        // details.
        for (const RecordingSurface::Text& text : page.Texts)
            EXPECT_LE(text.Y + 10, 204) << text.Content << " on page " << text.Page;
        for (const RecordingSurface::Line& line : page.Lines)
            EXPECT_LE(line.Y1, 204);
        // The rest of the block follows the last line.
        const RecordingSurface::Text& stage = *(page.Find("line 20") + 1);
        EXPECT_EQ(stage.Content, c.Stage.Text);
        EXPECT_EQ(stage.Page, c.Stage.Page);
        EXPECT_EQ(stage.Y, c.Stage.Y);
    }
}

TEST_F(ReportPagesTest, TextsFromOtherToolsAreMendedAndATitleStaysOnItsLine) {
    RecordingSurface page(612, 792);
    ReportPages pages = MakePages(page, page);
    // Each line break in a title, whether \r\n, \r, \n, U+2028 or U+2029, becomes one space, so "
    // end" after a newline leaves two spaces. The length 18 keeps the NUL and everything after it
    // in the details string.
    ReportRow row = Note("two\r\nline\rtitle\n end\u2028and\u2029more",
                         std::string("bad \xFF nul \0 bell \x07", 18));
    // A control character in a date is replaced just as in the details.
    row.EntryDate = "01/15/2024\x01";
    pages.AddNote(row);
    EXPECT_NE(page.Find("two line title  end and more"), nullptr);
    // The byte 0xFF, the NUL and the bell each become a single U+FFFD.
    EXPECT_NE(page.Find("bad \uFFFD nul \uFFFD bell \uFFFD"), nullptr);
    EXPECT_NE(page.Find("01/15/2024\uFFFD"), nullptr);
}

TEST_F(ReportPagesTest, APageTooShortForAnyLineStillEnds) {
    RecordingSurface page(612, 80); // the bottom limit lies above the first note's line
    ReportPages pages = MakePages(page, page);
    // No page has room for even one line, yet the layout must stop; the test bounds the number of
    // pages rather than fixing it.
    pages.AddNote(Note("first", "a\nb\nc"));
    pages.AddNote(Note("second"));
    // A page for the first line of each note, each details line and each note's last lines.
    EXPECT_LE(pages.PageNumber(), 9);
    // Both notes are still drawn, down to the last details line.
    EXPECT_NE(page.Find("c"), nullptr);
    EXPECT_NE(page.Find("second"), nullptr);
}

} // namespace
