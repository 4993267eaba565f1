/*
 * Builds xlsx workbooks through SheetWriterWorkbook and checks the closed file with an xlsx
 * reader, with openpyxl and with the unzip tool. Each test creates a workbook on a temporary file
 * from a zip engine handle and adds sheets, formats and cells. Close then writes the file, and
 * only after that is it read. The tests cover both handle record versions and text and number
 * fidelity. They also cover date serials, sheet name and cell range limits, and rows that go out
 * in order. Further tests check that a failure leaves the destination untouched, that links and
 * permissions are kept, and how long the handle stays held.
 */
#include "components/sheetwriter/SheetWriterWorkbook.h"
#include "support/OpenpyxlReader.h"
#include "support/TempFolder.h"
#include "support/TessalyHandles.h"
#include "support/XlsxReader.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Cell = XlsxContents::Cell;
using Strings = std::vector<std::string>;

// The reader's text for thin borders on all four sides; several expected styles build on it.
const std::string kThin = "border=thin/thin/thin/thin";

class SheetWriterWorkbookTest : public ::testing::Test {
protected:
    // A workbook on `file` with one sheet "Data" that `fill` writes; answers what the reader
    // finds in the closed file.
    template <class Fill> XlsxContents Written(ZipEngineHandle engine, Fill fill) {
        auto workbook = SheetWriterWorkbook::Create(file, std::move(engine));
        EXPECT_TRUE(workbook);
        if (!workbook)
            return {};
        SheetWriterWorksheet* sheet = workbook->AddWorksheet("Data");
        EXPECT_TRUE(sheet);
        fill(*workbook, *sheet);
        EXPECT_TRUE(workbook->Close()) << workbook->Error();
        // The file exists only after Close, so it is read here and not earlier.
        return ReadXlsx(file.NativePath());
    }

    TempFolder folder;
    FileLocation file = folder.Child("Book.xlsx");
};

} // namespace

TEST_F(SheetWriterWorkbookTest, HandlesOfBothRecordVersionsGiveAWorkbookWithCellsWidthsAndFormats) {
    for (int32_t version : {1, 2}) {
        SCOPED_TRACE(version);
        ZipEngineHandle engine = TessalyHandle(version);
        ASSERT_TRUE(engine);
        // Only the version 2 record carries the second group, and the same workbook is made from
        // each version.
        ASSERT_EQ(engine.HasSecondGroup(), version == 2);
        const XlsxContents book =
            Written(engine, [](SheetWriterWorkbook& workbook, SheetWriterWorksheet& sheet) {
                // A format that no cell uses; the expected styles below show it does not shift the
                // style that the other formats give.
                SheetWriterFormat* unused = workbook.AddFormat();
                unused->SetBold();
                SheetWriterFormat* header = workbook.AddFormat();
                // Expected to read back as bold with thick borders on every side, as A1 and L1
                // show.
                header->SetBorder(15, 5);
                header->SetBold();
                SheetWriterFormat* wrap = workbook.AddFormat();
                wrap->SetBorder(15, 1);
                wrap->SetHorizontalAlignment(1);
                wrap->SetVerticalAlignment(1);
                wrap->SetTextWrap();
                SheetWriterFormat* date = workbook.AddFormat();
                date->SetBorder(15, 1);
                date->SetNumberFormat("mm/dd/yyyy");
                // Column indexes count from zero, and a width of 0 is accepted.
                for (const auto& [column, width] : std::vector<std::pair<int, double>>{
                         {0, 8}, {1, 2}, {2, 0.5}, {3, 0}, {11, 60.55}})
                    EXPECT_TRUE(sheet.SetColumnWidth(column, width));
                // Arguments are column and then row, both from zero: (11, 0) lands in L1 and (0,
                // 1) in A2.
                sheet.WriteText(0, 0, header, "Priority");
                sheet.WriteText(11, 0, header, "Name = Ann");
                sheet.WriteNumber(0, 1, nullptr, 3);
                sheet.WriteNumber(1, 1, wrap, -2.5);
                sheet.WriteText(2, 1, wrap, "line one\nline two");
                sheet.WriteDate(3, 1, date, MakeDate(2024, 3, 7));
                sheet.WriteBlank(4, 1, date);
                sheet.WriteBlank(5, 1, nullptr); // no format: no cell
                // The same text as A1, without a format, reads back with no style.
                sheet.WriteText(6, 1, nullptr, "Priority");
            });
        ASSERT_EQ(book.Error, "");
        EXPECT_EQ(book.Sheets, Strings{"Data"});
        for (const std::string& part : book.Parts)
            EXPECT_EQ(part.substr(part.size() - 2), " 8") << part; // every part deflated
        const std::map<std::string, Cell> expected = {
            {"Data!A1", {"text", "Priority", "bold|border=thick/thick/thick/thick"}},
            {"Data!L1", {"text", "Name = Ann", "bold|border=thick/thick/thick/thick"}},
            {"Data!A2", {"number", "3", ""}},
            {"Data!B2", {"number", "-2.5", kThin + "|h=left|v=top|wrap"}},
            {"Data!C2", {"text", "line one\nline two", kThin + "|h=left|v=top|wrap"}},
            {"Data!D2", {"date", "2024-03-07", kThin + "|fmt=mm/dd/yyyy"}},
            {"Data!E2", {"blank", "", kThin + "|fmt=mm/dd/yyyy"}},
            {"Data!G2", {"text", "Priority", ""}},
        };
        EXPECT_EQ(book.Cells, expected);
        // Widths as the column-width dialog counts them, stored with the column's padding.
        const std::map<std::string, std::string> widths = {{"Data!0", "8.7109375"},
                                                           {"Data!1", "2.7109375"},
                                                           {"Data!2", "0.85546875"},
                                                           {"Data!3", "0"},
                                                           {"Data!11", "61.28515625"}};
        // A width of 8 is stored as 8.7109375 and 2 as 2.7109375, while 0.5 gets less padding
        // (0.85546875) and 0 stays 0.
        EXPECT_EQ(book.Widths, widths);
    }
}

TEST_F(SheetWriterWorkbookTest, TextsComeBackWithEveryCharacter) {
    // 40000 characters is past the 32767 that a cell keeps, so this text is cut.
    const std::string longText(40000, 'x');
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"Tom & Jerry <tag> \"quoted\" 'single'", "Tom & Jerry <tag> \"quoted\" 'single'"},
        {"  blanks around  ", "  blanks around  "},
        {"windows\r\nline", "windows\r\nline"},
        {"tab\there", "tab\there"},
        {std::string("bell\x07 nul\x01 esc\x1b", 15), std::string("bell\x07 nul\x01 esc\x1b", 15)},
        {"_x0041_ stays as typed", "_x0041_ stays as typed"},
        {"Gr\u00fc\u00dfe \u20ac \U0001F600 \u2011", "Gr\u00fc\u00dfe \u20ac \U0001F600 \u2011"},
        {"broken \xff byte", "broken \uFFFD byte"},
        {"", ""},
        {longText, longText.substr(0, 32767)},
    };
    const XlsxContents book =
        Written(TessalyHandle(), [&](SheetWriterWorkbook&, SheetWriterWorksheet& sheet) {
            for (std::size_t row = 0; row < texts.size(); ++row)
                sheet.WriteText(0, row, nullptr, texts[row].first);
            // Only the 40000-character text is over the limit, so exactly one text counts as cut.
            EXPECT_EQ(sheet.CutTexts(), 1u); // the long text alone
        });
    ASSERT_EQ(book.Error, "");
    // The text written to row index r is read from cell A(r+1).
    for (std::size_t row = 0; row < texts.size(); ++row)
        EXPECT_EQ(book.Cells.at("Data!A" + std::to_string(row + 1)).Value, texts[row].second)
            << row;
}

TEST_F(SheetWriterWorkbookTest, DatesBecomeTheSpreadsheetsSerialDays) {
    struct Case {
        int64_t year, month, day;
        std::optional<double> serial;
    };
    // 1900-02-28 is serial 59 and 1900-03-01 is 61, because serial 60 is the 29 February 1900 that
    // the spreadsheet counts. Days before 1900-01-01 or after 9999-12-31 have no serial.
    const Case cases[] = {
        {1900, 1, 1, 1},
        {1900, 2, 28, 59},
        {1900, 3, 1, 61},
        {2024, 3, 7, 45358},
        {9999, 12, 31, 2958465},
        {1899, 12, 31, std::nullopt},
        {10000, 1, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetWriterWorksheet::SerialDate(MakeDate(c.year, c.month, c.day)), c.serial)
            << c.year << "-" << c.month << "-" << c.day;
    DateTime noon = MakeDate(2024, 3, 7);
    noon.Hour = 12;
    // Twelve hours add half a day: 45358 + 0.5.
    EXPECT_EQ(SheetWriterWorksheet::SerialDate(noon), 45358.5);

    const XlsxContents book =
        Written(TessalyHandle(), [](SheetWriterWorkbook& workbook, SheetWriterWorksheet& sheet) {
            SheetWriterFormat* date = workbook.AddFormat();
            date->SetNumberFormat("mm/dd/yyyy");
            sheet.WriteDate(0, 0, date, MakeDate(1900, 2, 28));
            sheet.WriteDate(0, 1, date, MakeDate(1900, 3, 1));
            // Before the spreadsheet's first day the date stays readable as text.
            sheet.WriteDate(0, 2, date, MakeDate(1066, 10, 14));
            DateTime impossible;
            impossible.Year = 2023, impossible.Month = 2, impossible.Day = 29;
            // February 29 does not exist in 2023, so the write is refused and A4 stays empty.
            EXPECT_FALSE(sheet.WriteDate(0, 3, date, impossible));
        });
    ASSERT_EQ(book.Error, "");
    EXPECT_EQ(book.Cells.at("Data!A1"), (Cell{"date", "1900-02-28", "fmt=mm/dd/yyyy"}));
    EXPECT_EQ(book.Cells.at("Data!A2"), (Cell{"date", "1900-03-01", "fmt=mm/dd/yyyy"}));
    // The 1066 date, which has no serial, is written as ISO text but keeps its format.
    EXPECT_EQ(book.Cells.at("Data!A3"), (Cell{"text", "1066-10-14", "fmt=mm/dd/yyyy"}));
    EXPECT_EQ(book.Cells.count("Data!A4"), 0u);
}

TEST_F(SheetWriterWorkbookTest, RefusedSheetNamesLeaveAWorkbookThatGetsSheet1) {
    auto workbook = SheetWriterWorkbook::Create(file, TessalyHandle());
    ASSERT_TRUE(workbook);
    // Refused names: empty, 32 characters (31 pass in the next test), a slash, brackets, a
    // question mark, quotes, a tab and invalid UTF-8.
    for (const std::string& refused :
         {std::string(), std::string(32, 'n'), std::string("a/b"), std::string("x[1]"),
          std::string("what?"), std::string("'quoted'"), std::string("tab\there"),
          std::string("bad \xff")})
        EXPECT_EQ(workbook->AddWorksheet(refused), nullptr) << refused;
    // Even with no sheet accepted, Close writes a workbook that the reader opens, holding one
    // sheet named Sheet1.
    ASSERT_TRUE(workbook->Close()) << workbook->Error();
    const XlsxContents book = ReadXlsx(file.NativePath());
    EXPECT_EQ(book.Error, "");
    EXPECT_EQ(book.Sheets, Strings{"Sheet1"});
    EXPECT_FALSE(workbook->Close()) << "only the first close writes";
    // After Close the workbook takes no new sheets.
    EXPECT_EQ(workbook->AddWorksheet("Late"), nullptr);
}

TEST_F(SheetWriterWorkbookTest, SecondSheetAndCellsAtTheEdgeOfTheSheet) {
    const std::string longName(31, 'n');
    const XlsxContents book =
        Written(TessalyHandle(), [&](SheetWriterWorkbook& workbook, SheetWriterWorksheet& sheet) {
            EXPECT_EQ(workbook.AddWorksheet("DATA"), nullptr) << "names differ in more than case";
            SheetWriterWorksheet* second = workbook.AddWorksheet(longName);
            ASSERT_NE(second, nullptr);
            // Column 16383 and row 1048575 are the last ones, which is cell XFD1048576; one step
            // past either is refused.
            EXPECT_TRUE(second->WriteNumber(16383, 1048575, nullptr, 1));
            EXPECT_FALSE(second->WriteNumber(16384, 0, nullptr, 1));
            EXPECT_FALSE(second->WriteText(0, 1048576, nullptr, "x"));
            EXPECT_FALSE(sheet.SetColumnWidth(16384, 1));
            // NaN is refused, which leaves A1 free for the two writes after it.
            EXPECT_FALSE(sheet.WriteNumber(0, 0, nullptr, std::nan("")));
            EXPECT_TRUE(sheet.WriteText(0, 0, nullptr, "first"));
            EXPECT_TRUE(sheet.WriteNumber(0, 0, nullptr, 2)); // the last value counts
        });
    ASSERT_EQ(book.Error, "");
    EXPECT_EQ(book.Sheets, (Strings{"Data", longName}));
    EXPECT_EQ(book.Cells.at(longName + "!XFD1048576").Value, "1");
    EXPECT_EQ(book.Cells.at("Data!A1"), (Cell{"number", "2", ""}));
}

TEST_F(SheetWriterWorkbookTest, WithoutACompressorThereIsNoWorkbookAndNoFile) {
    std::string error;
    // A handle without an engine gives no workbook and this message.
    EXPECT_EQ(SheetWriterWorkbook::Create(file, ZipEngineHandle(), &error), nullptr);
    EXPECT_EQ(error, "no compressor: the compression library is not available");
    ZipEngineRecord* record = nullptr;
    // A hand-filled record whose functions are never set here is refused as well.
    EXPECT_EQ(SheetWriterWorkbook::Create(file, HandFilledHandle(&record), &error), nullptr);
    EXPECT_EQ(SheetWriterWorkbook::Create(folder.Child("missing").Child("Book.xlsx"),
                                          TessalyHandle(), &error),
              nullptr);
    // A file in a folder that does not exist fails with a message starting "cannot create".
    EXPECT_EQ(error.rfind("cannot create ", 0), 0u) << error;
    // None of the three attempts leaves anything in the folder.
    EXPECT_TRUE(FolderEntries(folder.Location()).empty());
}

namespace {

// Counts the calls so the test can check that writing stops at the first failure.
int failingDeflateCalls = 0;
int FailingDeflate(ZipEngineStream*, int) {
    ++failingDeflateCalls;
    return -2; // a stream error
}

} // namespace

TEST_F(SheetWriterWorkbookTest, AFailureWhileWritingLeavesTheDestinationAsItWas) {
    WriteFileBytes(file, "the previous report");
    const ZipEngineHandle library = TessalyHandle(1);
    ASSERT_TRUE(library);
    const ZipEngineRecord& real = *library.Record();
    ZipEngineRecord* record = nullptr;
    // The record takes the library's real init and end functions, so only deflate itself fails.
    ZipEngineHandle failing = HandFilledHandle(&record);
    record->DeflateInitFn = real.DeflateInitFn;
    record->DeflateEndFn = real.DeflateEndFn;
    record->DeflateFn = &FailingDeflate;

    auto workbook = SheetWriterWorkbook::Create(file, failing);
    ASSERT_TRUE(workbook);
    workbook->AddWorksheet("Data")->WriteText(0, 0, nullptr, "lost");
    EXPECT_FALSE(workbook->Close());
    EXPECT_EQ(workbook->Error(), "the compressor failed (deflate answered -2)");
    EXPECT_EQ(failingDeflateCalls, 1) << "the first failure ends the writing";
    // The old content is still in place and no other file is left beside it.
    EXPECT_EQ(ReadFileBytes(file), "the previous report");
    EXPECT_EQ(FolderEntries(folder.Location()), Strings{"Book.xlsx"});

    // Dropped without closing: nothing written either.
    workbook = SheetWriterWorkbook::Create(folder.Child("Other.xlsx"), TessalyHandle());
    ASSERT_TRUE(workbook);
    // Destroying the workbook without Close leaves no Other.xlsx behind.
    workbook.reset();
    EXPECT_EQ(FolderEntries(folder.Location()), Strings{"Book.xlsx"});
}

// Exported over a private workbook that a link names, the workbook replaces the file behind the
// link and keeps its access, as every report file does.
TEST_F(SheetWriterWorkbookTest, ReplacingAWorkbookKeepsItsAccessAndTheLinkThatNamesIt) {
    const FileLocation real = folder.Child("Private.xlsx");
    WriteFileBytes(real, "last week's workbook");
    // The real file is private to its owner before the export.
    ASSERT_EQ(::chmod(real.NativePath().c_str(), 0600), 0);
    ASSERT_EQ(::symlink("Private.xlsx", file.NativePath().c_str()), 0);

    const XlsxContents book =
        Written(TessalyHandle(), [](SheetWriterWorkbook&, SheetWriterWorksheet& sheet) {
            sheet.WriteText(0, 0, nullptr, "this week");
        });
    ASSERT_EQ(book.Error, "");
    EXPECT_EQ(book.Cells.at("Data!A1").Value, "this week");
    struct stat status {};
    ASSERT_EQ(::lstat(file.NativePath().c_str(), &status), 0);
    // The name is still a symbolic link after the export, the target keeps mode 0600, and no extra
    // entry appears.
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(::stat(real.NativePath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(FolderEntries(folder.Location()), (Strings{"Book.xlsx", "Private.xlsx"}));
}

TEST_F(SheetWriterWorkbookTest, TheWorkbookHoldsItsHandleUntilItGoes) {
    ZipEngineHandle engine = TessalyHandle();
    ASSERT_TRUE(engine);
    // Taken before the handle is dropped, so the host can be asked about the object afterwards.
    const HostObject object = engine.Object();
    auto workbook = SheetWriterWorkbook::Create(file, engine);
    engine = ZipEngineHandle(); // the caller lets go right after the creation
    // After the caller lets go, the workbook's hold is the only one on the engine.
    EXPECT_EQ(PluginHost::Instance().Holds(object), 1);
    workbook->AddWorksheet("Data")->WriteNumber(0, 0, nullptr, 1);
    EXPECT_TRUE(workbook->Close());
    workbook.reset();
    // Destroying the workbook releases the last hold, and the object is gone.
    EXPECT_FALSE(PluginHost::Instance().IsLive(object));
}

TEST_F(SheetWriterWorkbookTest, RowsGoOutInOrderAndARowThatHasGoneOutStaysAsItWas) {
    const XlsxContents book =
        Written(TessalyHandle(), [](SheetWriterWorkbook& workbook, SheetWriterWorksheet& sheet) {
            SheetWriterFormat* bold = workbook.AddFormat();
            bold->SetBold();
            // Within the row being filled, any column in any order, and the last value counts.
            EXPECT_TRUE(sheet.WriteText(3, 2, nullptr, "D"));
            EXPECT_TRUE(sheet.WriteText(1, 2, nullptr, "first B"));
            EXPECT_TRUE(sheet.WriteNumber(2, 2, bold, 7));
            EXPECT_TRUE(sheet.WriteText(1, 2, bold, "B"));
            // A blank with no format removes the bold 7 written to C3, which is why C3 is missing
            // from the expected cells.
            EXPECT_TRUE(sheet.WriteBlank(2, 2, nullptr)); // takes the cell out again
            // Writing row index 5 sends row 2 out and passes rows 3 and 4, which were never
            // written.
            EXPECT_TRUE(sheet.WriteNumber(0, 5, nullptr, 1));
            // Row 2 has gone out: nothing changes it any more.
            EXPECT_FALSE(sheet.WriteText(0, 2, nullptr, "late"));
            EXPECT_FALSE(sheet.WriteBlank(3, 2, nullptr));
            // Row index 4 was never written, but it lies behind row 5 and is refused.
            EXPECT_FALSE(sheet.WriteNumber(0, 4, nullptr, 2));
            // A blank with a format in the current row is kept as a cell.
            EXPECT_TRUE(sheet.WriteBlank(4, 5, bold));
            // Widths may still come after the rows.
            EXPECT_TRUE(sheet.SetColumnWidth(0, 20));
        });
    ASSERT_EQ(book.Error, "");
    const std::map<std::string, Cell> expected = {
        {"Data!B3", {"text", "B", "bold"}},
        {"Data!D3", {"text", "D", ""}},
        {"Data!A6", {"number", "1", ""}},
        {"Data!E6", {"blank", "", "bold"}},
    };
    EXPECT_EQ(book.Cells, expected);
    EXPECT_EQ(book.Widths, (std::map<std::string, std::string>{{"Data!0", "20.7109375"}}));
    // openpyxl's used range covers rows 3 to 6 and columns A to E, the extent of the cells that
    // were kept.
    EXPECT_EQ(ReadWithOpenpyxl(file.NativePath()).Dimensions,
              (std::map<std::string, std::string>{{"Data", "A3:E6"}}));
}

// Whole numbers as plain digits, others as the shortest text that reads back as the same double:
// what the file holds, and what openpyxl reads from it.
TEST_F(SheetWriterWorkbookTest, NumbersAreWrittenSoEveryReaderGetsTheSameDouble) {
    struct Case {
        double number;
        std::string text;   // in the file
        std::string python; // as openpyxl gives it
    };
    const Case cases[] = {
        {0, "0", "int:0"},
        {-0.0, "0", "int:0"},
        {3, "3", "int:3"},
        {100000, "100000", "int:100000"},
        {1048576, "1048576", "int:1048576"},
        {-2.5, "-2.5", "float:-2.5"},
        {0.1, "0.1", "float:0.1"},
        {0.30000000000000004, "0.30000000000000004", "float:0.30000000000000004"},
        {45358.5, "45358.5", "float:45358.5"},
        {1e-7, "1E-7", "float:1e-07"},
        {1.5e300, "1.5E+300", "float:1.5e+300"},
        {9007199254740991, "9007199254740991", "int:9007199254740991"},
        {1e21, "1E+21", "float:1e+21"},
    };
    const XlsxContents book =
        Written(TessalyHandle(), [&](SheetWriterWorkbook&, SheetWriterWorksheet& sheet) {
            for (std::size_t row = 0; row < std::size(cases); ++row)
                sheet.WriteNumber(0, row, nullptr, cases[row].number);
        });
    ASSERT_EQ(book.Error, "");
    const OpenpyxlBook read = ReadWithOpenpyxl(file.NativePath());
    ASSERT_EQ(read.Error, "");
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const std::string cell = "Data!A" + std::to_string(row + 1);
        // NumberText alone, the file, and openpyxl's Python value must all agree for each case.
        EXPECT_EQ(SheetWriterWorksheet::NumberText(cases[row].number), cases[row].text);
        EXPECT_EQ(book.Cells.at(cell).Value, cases[row].text);
        EXPECT_EQ(read.Cells.at(cell), cases[row].python);
    }
}

// Past 100,000 texts every cell still holds its own text: openpyxl reads each one back and the
// zip tool finds every part sound.
TEST_F(SheetWriterWorkbookTest, AHundredThousandAndOneDistinctTextsReadBack) {
    // One more than 100000 distinct texts, each with an ampersand that the file must escape.
    constexpr std::uint32_t count = 100001;
    const auto text = [](std::uint32_t row) { return "Note " + std::to_string(row) + " & more"; };
    const auto workbook = SheetWriterWorkbook::Create(file, TessalyHandle());
    ASSERT_TRUE(workbook);
    SheetWriterWorksheet* sheet = workbook->AddWorksheet("Data");
    for (std::uint32_t row = 0; row < count; ++row) {
        sheet->WriteText(0, row, nullptr, text(row));
        sheet->WriteNumber(1, row, nullptr, row);
    }
    ASSERT_TRUE(workbook->Close()) << workbook->Error();

    // unzip -tq checks every part's data and CRC without extracting anything; stderr is merged
    // into the pipe.
    const std::string command = "unzip -tq '" + file.NativePath() + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> unzip(popen(command.c_str(), "r"), pclose);
    char said[512] = "";
    // Only the first line of unzip's output is kept, for the failure message.
    std::fgets(said, sizeof said, unzip.get());
    // Releasing the pointer means pclose runs only once and its exit status can be checked; 0
    // means unzip found no error.
    EXPECT_EQ(pclose(unzip.release()), 0) << said;

    const OpenpyxlBook read = ReadWithOpenpyxl(file.NativePath());
    ASSERT_EQ(read.Error, "");
    EXPECT_EQ(read.Dimensions.at("Data"), "A1:B100001");
    // Two cells per row: the text in column A and the row number in column B.
    ASSERT_EQ(read.Cells.size(), 2 * count);
    std::size_t wrong = 0;
    for (std::uint32_t row = 0; row < count; ++row) {
        const std::string at = std::to_string(row + 1);
        // openpyxl's values come prefixed with their Python type, str or int.
        wrong += read.Cells.at("Data!A" + at) != "str:" + text(row);
        wrong += read.Cells.at("Data!B" + at) != "int:" + std::to_string(row);
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(read.Cells.at("Data!A100001"), "str:Note 100000 & more");
}
