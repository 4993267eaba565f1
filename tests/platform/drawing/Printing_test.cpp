#include "platform/drawing/GtkPrinting.h"
#include "platform/drawing/PaperSurface.h"
#include "support/GtkTest.h"
#include "support/PdfReader.h"
#include "support/PrintDialogScript.h"
#include "support/ScriptedPrinting.h"
#include "support/TempFolder.h"

#include <gtkmm/printunixdialog.h>

namespace {

class PrintingTest : public GtkTest {};

TEST_F(PrintingTest, TheInstalledPrintingAnswersTheDialog) {
    ScriptedPrinting& printing = ScriptedPrinting::Install();
    EXPECT_EQ(&Printing::Current(), &printing);
    EXPECT_EQ(ChoosePrinter(), nullptr);
    EXPECT_EQ(printing.DialogsShown, 1);
}

TEST_F(PrintingTest, CancellingGtksPrinterDialogGivesNoSurface) {
    GtkPrinting printing;
    bool seen = false;
    WhenPrintDialogShows([&seen](Gtk::PrintUnixDialog& dialog) {
        seen = true;
        dialog.response(Gtk::RESPONSE_CANCEL);
        return true;
    });
    EXPECT_EQ(printing.ChoosePrinter(), nullptr);
    EXPECT_TRUE(seen);
}

TEST_F(PrintingTest, GtksPrintToFilePrinterGetsThePagesOnceTheSurfaceIsReleased) {
    TempFolder folder;
    const FileLocation output = folder.Child("printed.pdf");
    const auto written = [&] {
        return output.Exists() && ReadFileBytes(output).find("%%EOF") != std::string::npos;
    };

    GtkPrinting printing;
    WhenPrintDialogShowsPrintToFile(output);
    // An abandoned job is never sent.
    std::unique_ptr<PrintJobSurface> page = printing.ChoosePrinter();
    ASSERT_NE(page, nullptr);
    page->PaintText("abandoned sheet", 36, 36);
    page->Abandon();
    page.reset();
    EXPECT_FALSE(WaitUntil(written, std::chrono::seconds(1)));
    if (output.Exists())
        output.Remove(); // else the dialog would ask before replacing it

    WhenPrintDialogShowsPrintToFile(output);
    page = printing.ChoosePrinter();
    ASSERT_NE(page, nullptr);
    const double width = page->Width();
    const double height = page->Height();
    page->PaintText("first sheet", 36, 36);
    page->NewPage();
    page->PaintText("second sheet", 36, 36);
    EXPECT_FALSE(written());
    page.reset();

    ASSERT_TRUE(WaitUntil(written, std::chrono::seconds(20)));
    const PdfInfo info = ReadPdfInfo(output.NativePath());
    EXPECT_EQ(info.Pages, 2);
    EXPECT_NEAR(info.Width, width, 0.01); // the surface measures the chosen paper in points
    EXPECT_NEAR(info.Height, height, 0.01);
    const std::vector<std::string> sheets = ReadPdfPages(output.NativePath());
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_NE(sheets[1].find("second sheet"), std::string::npos);
}

} // namespace
