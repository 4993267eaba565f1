#include "platform/drawing/GtkPrinting.h"
#include "platform/drawing/PaperSurface.h"
#include "platform/windows/HandOver.h"
#include "support/FileSizeLimit.h"
#include "support/GtkTest.h"
#include "support/PdfReader.h"
#include "support/PrintDialogScript.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrinting.h"
#include "support/TempFolder.h"

#include <glibmm/convert.h>
#include <glibmm/miscutils.h>
#include <gtkmm/printunixdialog.h>
#include <sys/stat.h>
#include <unistd.h>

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

// How a job on its way to GTK's file printer ends: it writes its document on the event loop
// after the report has released the surface.
enum class JobEnd {
    Finishes,
    DiskFills,  // part of the document is written, then no more fits
    QuitsFirst, // the program ends before the job is through
};

struct ExistingFileCase {
    const char* name;
    JobEnd end;
    bool throughLink; // the chosen name is a symbolic link to the user's file
};

void PrintTo(const ExistingFileCase& c, std::ostream* out) {
    *out << c.name;
}

class PrintIntoExistingFileTest : public PrintingTest,
                                  public ::testing::WithParamInterface<ExistingFileCase> {};

// A print into a file the user already has replaces it only with the whole new document: a job
// that stops on its way leaves the file as it was, and nothing else beside it.
TEST_P(PrintIntoExistingFileTest, ReplacesItOnlyWithTheWholeDocument) {
    const ExistingFileCase& c = GetParam();
    ScriptedDialogs& dialogs = ScriptedDialogs::Install();
    TempFolder folder;
    const FileLocation kept = folder.Child("Report.pdf");
    const std::string older = "%PDF-1.4\nan older report the user keeps\n%%EOF\n";
    WriteFileBytes(kept, older);
    ASSERT_EQ(::chmod(kept.NativePath().c_str(), 0640), 0);
    FileLocation chosen = kept;
    if (c.throughLink) {
        chosen = folder.Child("Latest.pdf");
        ASSERT_EQ(::symlink("Report.pdf", chosen.NativePath().c_str()), 0);
    }
    const std::vector<std::string> entries = FolderEntries(folder.Location());

    GtkPrinting printing;
    WhenPrintDialogShowsPrintToFile(chosen);
    std::unique_ptr<PrintJobSurface> page = printing.ChoosePrinter();
    ASSERT_NE(page, nullptr);
    // Pages enough that the document is far larger than what fits on the full disk.
    const int pages = 60;
    for (int number = 1; number <= pages; ++number) {
        if (number > 1)
            page->NewPage();
        for (int line = 0; line < 50; ++line)
            page->PaintText("Page " + std::to_string(number) + ", line " + std::to_string(line) +
                                ": " + std::to_string(number * 7919 + line * 104729),
                            36, 36 + 14 * line);
    }
    page.reset();
    ASSERT_TRUE(HandOver::AnyPending()) << "the job was not sent";

    switch (c.end) {
    case JobEnd::Finishes:
        EXPECT_TRUE(HandOver::FinishAll(std::chrono::seconds(20)));
        break;
    case JobEnd::DiskFills: {
        const FileSizeLimit full(16 * 1024);
        EXPECT_TRUE(HandOver::FinishAll(std::chrono::seconds(20)));
        break;
    }
    case JobEnd::QuitsFirst:
        HandOver::AbandonAll();
        break;
    }

    EXPECT_EQ(FolderEntries(folder.Location()), entries) << "a temporary was left behind";
    struct stat link {};
    ASSERT_EQ(::lstat(chosen.NativePath().c_str(), &link), 0);
    EXPECT_EQ(S_ISLNK(link.st_mode), c.throughLink) << "the link became a file";
    if (c.end == JobEnd::Finishes) {
        EXPECT_EQ(ReadPdfInfo(kept.NativePath()).Pages, pages);
        struct stat file {};
        ASSERT_EQ(::stat(kept.NativePath().c_str(), &file), 0);
        EXPECT_EQ(file.st_mode & 07777, 0640u) << "the user's access was not kept";
        EXPECT_TRUE(dialogs.Messages.empty());
        // The desktop's recent files name the file the user chose, never a hidden one.
        const FileLocation recent =
            FileLocation(Glib::get_user_data_dir()).Child("recently-used.xbel");
        const std::string chosenUri = Glib::filename_to_uri(chosen.NativePath());
        EXPECT_TRUE(WaitUntil([&] {
            return recent.Exists() &&
                   ReadFileBytes(recent).find(chosenUri + "\"") != std::string::npos;
        })) << (recent.Exists() ? ReadFileBytes(recent) : "no recent files");
        EXPECT_EQ(ReadFileBytes(recent).find(folder.Location().NativePath() + "/."),
                  std::string::npos);
        return;
    }
    EXPECT_EQ(ReadFileBytes(kept), older) << "the user's file was touched";
    if (c.end == JobEnd::DiskFills) {
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].rfind("Printing failed: ", 0), 0u) << dialogs.Messages[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PrintIntoExistingFileTest,
    ::testing::Values(ExistingFileCase{"Finishes", JobEnd::Finishes, false},
                      ExistingFileCase{"FinishesThroughALink", JobEnd::Finishes, true},
                      ExistingFileCase{"DiskFills", JobEnd::DiskFills, false},
                      ExistingFileCase{"DiskFillsThroughALink", JobEnd::DiskFills, true},
                      ExistingFileCase{"QuitsFirst", JobEnd::QuitsFirst, false},
                      ExistingFileCase{"QuitsFirstThroughALink", JobEnd::QuitsFirst, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A job whose document cannot take the chosen place says so, naming the file the user chose
// (never the hidden one it wrote), and leaves nothing behind: the chosen folder is gone, or a
// folder stands under the chosen name.
TEST_F(PrintingTest, AJobWhoseFileCannotBeMadeSaysSoNamingTheChosenFile) {
    ScriptedDialogs& dialogs = ScriptedDialogs::Install();
    TempFolder folder;
    const FileLocation taken = folder.Child("Report.pdf");
    taken.CreateAsFolder();
    WriteFileBytes(taken.Child("inside.txt"), "kept");
    const std::vector<std::string> entries = FolderEntries(folder.Location());

    for (const FileLocation& chosen : {folder.Child("gone").Child("Report.pdf"), taken}) {
        dialogs.Messages.clear();
        GtkPrinting printing;
        WhenPrintDialogShowsPrintToFile(chosen);
        std::unique_ptr<PrintJobSurface> page = printing.ChoosePrinter();
        ASSERT_NE(page, nullptr) << chosen.NativePath();
        page->PaintText("never printed", 36, 36);
        page.reset();
        EXPECT_TRUE(HandOver::FinishAll(std::chrono::seconds(20)));

        ASSERT_EQ(dialogs.Messages.size(), 1u) << chosen.NativePath();
        const std::string& message = dialogs.Messages[0];
        EXPECT_EQ(message.rfind("Printing failed: ", 0), 0u) << message;
        EXPECT_NE(message.find(chosen.NativePath()), std::string::npos) << message;
        EXPECT_EQ(message.find("/.Report.pdf"), std::string::npos) << message;
        EXPECT_EQ(FolderEntries(folder.Location()), entries);
        EXPECT_EQ(ReadFileBytes(taken.Child("inside.txt")), "kept");
    }
}

} // namespace
