/*
 * Tests the licence window and its agreement text: how the 22 lines are laid out and what each
 * starts with, that the window is a singleton destroyed on OK so the next opening starts with
 * fresh text, how the text box and OK button are anchored, and that the OK caption uses the same
 * font size as other design fonts. The text test needs no window. The others use the GtkTest
 * fixture through WinLicenseTest.
 */
#include "platform/system/Text.h"
#include "platform/windows/Style.h"
#include "support/GtkTest.h"
#include "ui/winAbout.h"
#include "ui/winLicense.h"

namespace {

class WinLicenseTest : public GtkTest {};

// rfind starting at position 0 can only match at the very start, so this is a prefix test.
bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

} // namespace

TEST(WinLicenseTextTest, HasTheTwentyTwoLinesInTheirRoles) {
    const std::string text = winLicense::AgreementText();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    const std::vector<std::string> lines = SplitText(text, "\n");
    ASSERT_EQ(lines.size(), 22u);

    // Line numbers are 1-based, as in the text, and are shifted by one to index the vector.
    for (const int empty : {2, 5, 7, 9, 15, 18})
        EXPECT_EQ(lines[empty - 1], "") << "line " << empty;
    for (const int filled : {1, 3, 4, 6, 8, 10, 11, 12, 13, 14, 16, 17, 19, 20, 21, 22})
        EXPECT_NE(lines[filled - 1], "") << "line " << filled;

    struct Case {
        int line;
        std::string start;
    };
    const Case cases[] = {
        {1, "\U0001F4C4 Donationware License Agreement"},
        {3, "Software Title: Brevant Varozora"},
        {8, "\U0001F4A1 "},
        {10, "\u2696\uFE0F Terms of Use"},
        {11, " - "},
        {12, " - "},
        {13, " - "},
        {14, " - "},
        {16, "\u26A0\uFE0F Disclaimer"},
        {19, "\U0001F4AC Contact"},
        {21, std::string("\U0001F310 ") + winAbout::kMakerWebAddress},
        {22, std::string("\u2709\uFE0F ") + winAbout::kMakerEmailAddress},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(StartsWith(lines[c.line - 1], c.start)) << "line " << c.line;
    EXPECT_EQ(lines[0], "\U0001F4C4 Donationware License Agreement");
    EXPECT_EQ(lines[2], "Software Title: Brevant Varozora");
    EXPECT_EQ(lines[19].back(), ':');
}

TEST_F(WinLicenseTest, OpensShowingTheTextAndOkClosesItSoTheNextOpeningStartsAfresh) {
    winLicense& first = winLicense::Instance();
    EXPECT_TRUE(first.get_visible());
    EXPECT_EQ(&winLicense::Instance(), &first);
    EXPECT_EQ(first.get_title(), "License Agreement");
    EXPECT_TRUE(first.get_resizable());
    EXPECT_FALSE(first.get_deletable());
    EXPECT_EQ(first.txtLicense().Text(), winLicense::AgreementText());
    EXPECT_TRUE(first.txtLicense().SpellChecking());

    // The text is overwritten before OK. The second opening must show the agreement again, which
    // shows the window was not reused.
    first.txtLicense().SetText("typed over");
    first.btnOK().clicked();
    // After OK the window is no longer registered.
    EXPECT_EQ(Window::Find<winLicense>(), nullptr);

    winLicense& second = winLicense::Instance();
    EXPECT_EQ(second.txtLicense().Text(), winLicense::AgreementText());
    EXPECT_TRUE(second.get_visible());
}

TEST_F(WinLicenseTest, TheTextGrowsWithTheWindowAndOkKeepsToTheCorner) {
    winLicense& licence = winLicense::Instance();
    AnchorLayout& content = licence.Content();
    // Laid out at 700x676, the text fills the full width and is 637 pixels high. OK sits below it
    // at y 643 and spans 605 to 689, leaving 11 pixels on the right.
    const Gdk::Rectangle text = content.Placement(licence.txtLicense(), 700, 676);
    const Gdk::Rectangle ok = content.Placement(licence.btnOK(), 700, 676);
    EXPECT_EQ(text.get_width(), 700);
    EXPECT_EQ(text.get_height(), 637);
    EXPECT_EQ(ok.get_x(), 605);
    EXPECT_EQ(ok.get_y(), 643);
    EXPECT_EQ(ok.get_width(), 84);
}

TEST_F(WinLicenseTest, OkCaptionIsConsolasBold15AtAPointToAPixelLikeEveryDesignFont) {
    winLicense& licence = winLicense::Instance();
    const Pango::FontDescription font =
        licence.btnOK().get_child()->get_style_context()->get_font();
    Gtk::Label designed("OK");
    Style::SetFont(designed, 15, true);
    EXPECT_NE(font.get_family().raw().find("Consolas"), std::string::npos) << font.get_family();
    EXPECT_EQ(font.get_weight(), Pango::WEIGHT_BOLD);
    // The size is compared with a label set through Style::SetFont rather than a fixed number, so
    // both go through the same point-to-pixel conversion.
    EXPECT_EQ(font.get_size(), designed.get_style_context()->get_font().get_size());
}
