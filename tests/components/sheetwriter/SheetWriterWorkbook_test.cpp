#include "components/sheetwriter/SheetWriterWorkbook.h"
#include "support/TempFolder.h"
#include "support/TessalyHandles.h"
#include "support/XlsxReader.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Cell = XlsxContents::Cell;
using Strings = std::vector<std::string>;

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
        ASSERT_EQ(engine.HasSecondGroup(), version == 2);
        const XlsxContents book =
            Written(engine, [](SheetWriterWorkbook& workbook, SheetWriterWorksheet& sheet) {
                SheetWriterFormat* unused = workbook.AddFormat();
                unused->SetBold();
                SheetWriterFormat* header = workbook.AddFormat();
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
                for (const auto& [column, width] : std::vector<std::pair<int, double>>{
                         {0, 8}, {1, 2}, {2, 0.5}, {3, 0}, {11, 60.55}})
                    EXPECT_TRUE(sheet.SetColumnWidth(column, width));
                sheet.WriteText(0, 0, header, "Priority");
                sheet.WriteText(11, 0, header, "Name = Ann");
                sheet.WriteNumber(0, 1, nullptr, 3);
                sheet.WriteNumber(1, 1, wrap, -2.5);
                sheet.WriteText(2, 1, wrap, "line one\nline two");
                sheet.WriteDate(3, 1, date, MakeDate(2024, 3, 7));
                sheet.WriteBlank(4, 1, date);
                sheet.WriteBlank(5, 1, nullptr); // no format: no cell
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
        EXPECT_EQ(book.Widths, widths);
    }
}

TEST_F(SheetWriterWorkbookTest, TextsComeBackWithEveryCharacter) {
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
        });
    ASSERT_EQ(book.Error, "");
    for (std::size_t row = 0; row < texts.size(); ++row)
        EXPECT_EQ(book.Cells.at("Data!A" + std::to_string(row + 1)).Value, texts[row].second)
            << row;
}

TEST_F(SheetWriterWorkbookTest, DatesBecomeTheSpreadsheetsSerialDays) {
    struct Case {
        int64_t year, month, day;
        std::optional<double> serial;
    };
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
            EXPECT_FALSE(sheet.WriteDate(0, 3, date, impossible));
        });
    ASSERT_EQ(book.Error, "");
    EXPECT_EQ(book.Cells.at("Data!A1"), (Cell{"date", "1900-02-28", "fmt=mm/dd/yyyy"}));
    EXPECT_EQ(book.Cells.at("Data!A2"), (Cell{"date", "1900-03-01", "fmt=mm/dd/yyyy"}));
    EXPECT_EQ(book.Cells.at("Data!A3"), (Cell{"text", "1066-10-14", "fmt=mm/dd/yyyy"}));
    EXPECT_EQ(book.Cells.count("Data!A4"), 0u);
}

TEST_F(SheetWriterWorkbookTest, RefusedSheetNamesLeaveAWorkbookThatGetsSheet1) {
    auto workbook = SheetWriterWorkbook::Create(file, TessalyHandle());
    ASSERT_TRUE(workbook);
    for (const std::string& refused :
         {std::string(), std::string(32, 'n'), std::string("a/b"), std::string("x[1]"),
          std::string("what?"), std::string("'quoted'"), std::string("tab\there"),
          std::string("bad \xff")})
        EXPECT_EQ(workbook->AddWorksheet(refused), nullptr) << refused;
    ASSERT_TRUE(workbook->Close()) << workbook->Error();
    const XlsxContents book = ReadXlsx(file.NativePath());
    EXPECT_EQ(book.Error, "");
    EXPECT_EQ(book.Sheets, Strings{"Sheet1"});
    EXPECT_FALSE(workbook->Close()) << "only the first close writes";
    EXPECT_EQ(workbook->AddWorksheet("Late"), nullptr);
}

TEST_F(SheetWriterWorkbookTest, SecondSheetAndCellsAtTheEdgeOfTheSheet) {
    const std::string longName(31, 'n');
    const XlsxContents book =
        Written(TessalyHandle(), [&](SheetWriterWorkbook& workbook, SheetWriterWorksheet& sheet) {
            EXPECT_EQ(workbook.AddWorksheet("DATA"), nullptr) << "names differ in more than case";
            SheetWriterWorksheet* second = workbook.AddWorksheet(longName);
            ASSERT_NE(second, nullptr);
            EXPECT_TRUE(second->WriteNumber(16383, 1048575, nullptr, 1));
            EXPECT_FALSE(second->WriteNumber(16384, 0, nullptr, 1));
            EXPECT_FALSE(second->WriteText(0, 1048576, nullptr, "x"));
            EXPECT_FALSE(sheet.SetColumnWidth(16384, 1));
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
    EXPECT_EQ(SheetWriterWorkbook::Create(file, ZipEngineHandle(), &error), nullptr);
    EXPECT_EQ(error, "no compressor: the compression library is not available");
    ZipEngineRecord* record = nullptr;
    EXPECT_EQ(SheetWriterWorkbook::Create(file, HandFilledHandle(&record), &error), nullptr);
    EXPECT_EQ(SheetWriterWorkbook::Create(folder.Child("missing").Child("Book.xlsx"),
                                          TessalyHandle(), &error),
              nullptr);
    EXPECT_NE(error.find("cannot make a file in "), std::string::npos) << error;
    EXPECT_TRUE(FolderEntries(folder.Location()).empty());
}

namespace {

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
    EXPECT_EQ(ReadFileBytes(file), "the previous report");
    EXPECT_EQ(FolderEntries(folder.Location()), Strings{"Book.xlsx"});

    // Dropped without closing: nothing written either.
    workbook = SheetWriterWorkbook::Create(folder.Child("Other.xlsx"), TessalyHandle());
    ASSERT_TRUE(workbook);
    workbook.reset();
    EXPECT_EQ(FolderEntries(folder.Location()), Strings{"Book.xlsx"});
}

TEST_F(SheetWriterWorkbookTest, TheWorkbookHoldsItsHandleUntilItGoes) {
    ZipEngineHandle engine = TessalyHandle();
    ASSERT_TRUE(engine);
    const HostObject object = engine.Object();
    auto workbook = SheetWriterWorkbook::Create(file, engine);
    engine = ZipEngineHandle(); // the caller lets go right after the creation
    EXPECT_EQ(PluginHost::Instance().Holds(object), 1);
    workbook->AddWorksheet("Data")->WriteNumber(0, 0, nullptr, 1);
    EXPECT_TRUE(workbook->Close());
    workbook.reset();
    EXPECT_FALSE(PluginHost::Instance().IsLive(object));
}
