#include "platform/drawing/PdfWriter.h"
#include "platform/system/IoError.h"
#include "support/FileSizeLimit.h"
#include "support/GtkTest.h"
#include "support/PdfReader.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <dirent.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace {

using Strings = std::vector<std::string>;

void DrawPages(PdfWriter& document, const Strings& pageTexts) {
    DrawingSurface& page = document.PageSurface();
    for (size_t i = 0; i < pageTexts.size(); ++i) {
        if (i > 0)
            page.NewPage();
        page.PaintText(pageTexts[i], 36, 36);
    }
}

TEST(PdfWriterTest, WritesUsLetterPagesWithTheirTextAndTheProgramAsCreator) {
    TempFolder folder;
    const FileLocation file = folder.Child("report.pdf");
    PdfWriter document;
    EXPECT_EQ(document.PageSurface().Width(), 612);
    EXPECT_EQ(document.PageSurface().Height(), 792);
    DrawPages(document, {"first page", "second page", "third page"});
    EXPECT_FALSE(file.Exists()); // nothing reaches the destination before the save
    document.Save(file);

    const PdfInfo info = ReadPdfInfo(file.NativePath());
    EXPECT_EQ(info.Pages, 3);
    EXPECT_EQ(info.Width, 612);
    EXPECT_EQ(info.Height, 792);
    EXPECT_EQ(info.Creator, "Brevant Varozora");
    EXPECT_NE(info.Producer.find("cairo"), std::string::npos);
    const Strings pages = ReadPdfPages(file.NativePath());
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[1].find("second page"), std::string::npos);
    EXPECT_EQ(FolderEntries(folder.Location()), Strings{"report.pdf"});
}

TEST(PdfWriterTest, SavingReplacesAnExistingFileAndAFailureLeavesItAsItWas) {
    TempFolder folder;
    const FileLocation file = folder.Child("report.pdf");
    WriteFileBytes(file, "an older report");
    {
        PdfWriter document;
        DrawPages(document, {"new report"});
        document.Save(file);
    }
    EXPECT_EQ(ReadPdfInfo(file.NativePath()).Pages, 1);

    // A folder under the chosen name cannot be replaced; neither it nor a stray file remains.
    const FileLocation blocked = folder.Child("blocked.pdf");
    blocked.CreateAsFolder();
    WriteFileBytes(blocked.Child("inside.txt"), "kept");
    const FileLocation noFolder = folder.Child("gone").Child("report.pdf");
    for (const FileLocation& destination : {blocked, noFolder}) {
        PdfWriter document;
        DrawPages(document, {"never written"});
        EXPECT_THROW(document.Save(destination), IoError) << destination.NativePath();
    }
    EXPECT_EQ(ReadFileBytes(blocked.Child("inside.txt")), "kept");
    EXPECT_EQ(FolderEntries(folder.Location()), (Strings{"blocked.pdf", "report.pdf"}));
}

// A disk that fills up while the document is saved: the save fails, and the file the user had
// stays as it was, with nothing beside it. The disk falls short of the whole document by a few
// bytes (the last of it is still on its way to the spool), by half of it, and by most of it.
TEST(PdfWriterTest, ADiskThatFillsUpDuringTheSaveLeavesTheFileAsItWas) {
    TempFolder folder;
    const FileLocation file = folder.Child("report.pdf");
    Strings report;
    for (int page = 1; page <= 60; ++page)
        report.push_back("Page " + std::to_string(page) + " of a report the disk cannot hold");
    std::size_t whole = 0;
    {
        PdfWriter document;
        DrawPages(document, report);
        document.Save(file);
        whole = ReadFileBytes(file).size();
    }
    for (const std::size_t shortBy : {std::size_t(100), whole / 2, whole - 1024}) {
        WriteFileBytes(file, "an older report");
        PdfWriter document;
        DrawPages(document, report);
        {
            const FileSizeLimit full(whole - shortBy);
            EXPECT_THROW(document.Save(file), IoError) << "short by " << shortBy;
        }
        EXPECT_EQ(ReadFileBytes(file), "an older report") << "short by " << shortBy;
        EXPECT_EQ(FolderEntries(folder.Location()), Strings{"report.pdf"});
    }
}

TEST(PdfWriterTest, ADocumentThatIsNeverSavedLeavesNoFile) {
    TempFolder folder;
    {
        PdfWriter document;
        DrawPages(document, {"draft"});
    }
    EXPECT_TRUE(FolderEntries(folder.Location()).empty());
}

class PdfWriterOnDesktopTest : public GtkTest {};

TEST_F(PdfWriterOnDesktopTest, PagesKeepTheDocumentFontWhateverTheDesktopsFont) {
    std::vector<double> widths;
    for (const char* desktopFont : {"Sans 10", "Sans Condensed Italic 13", "Serif Bold 8"}) {
        g_object_set(gtk_settings_get_default(), "gtk-font-name", desktopFont, nullptr);
        PdfWriter document;
        widths.push_back(document.PageSurface().MeasureWidth(std::string(20, 'W')));
    }
    EXPECT_GT(widths[0], 0);
    EXPECT_EQ(widths, std::vector<double>(3, widths[0]));
}

} // namespace
