#include "reports/ExcelSheet.h"

#include "components/sheetwriter/SheetWriterWorkbook.h"
#include "platform/system/ParseInteger.h"
#include "platform/system/Text.h"
#include "reports/ReportDataSource.h"
#include "store/NoteLabels.h"

#include <limits>
#include <stdexcept>
#include <string_view>

const char* const ExcelSheet::SheetName = "Varozora";

namespace {

const char* const kHeadings[] = {"Priority",     "Category",       "Title",      "Details",
                                 "Stage",        "Varozora",       "Entry Date", "Due Date",
                                 "Started Date", "Completion Date"};
const double kWidths[] = {8,     10.45, 29.45, 60.55, 11.45, 8.09,
                          13.18, 12.36, 11.91, 16.91, 2,     60.55};
constexpr std::uint32_t kNameColumn = 11;

// Every format of the report carries a border on all four sides; the cells of a note are
// aligned to the top left.
SheetWriterFormat* BorderedFormat(SheetWriterWorkbook& workbook, int style, bool aligned) {
    SheetWriterFormat* format = workbook.AddFormat();
    format->SetBorder(15, style);
    if (aligned) {
        format->SetHorizontalAlignment(1);
        format->SetVerticalAlignment(1);
    }
    return format;
}

// A count with its thousands set apart by commas, as the rest of the message is English.
std::string GroupedDigits(std::size_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

} // namespace

std::optional<std::string> ExcelSheet::Write(SheetWriterWorkbook& workbook,
                                             SheetWriterWorksheet& sheet,
                                             const std::string& ownerName, ReportDataSource& rows) {
    for (std::uint16_t column = 0; column < std::size(kWidths); ++column)
        sheet.SetColumnWidth(column, kWidths[column]);
    SheetWriterFormat* header = BorderedFormat(workbook, 5, false);
    header->SetBold();
    for (std::uint32_t column = 0; column < std::size(kHeadings); ++column)
        sheet.WriteText(column, 0, header, kHeadings[column]);
    if (!ownerName.empty())
        sheet.WriteText(kNameColumn, 0, header, "Name = " + ownerName);

    const SheetWriterFormat* cell = BorderedFormat(workbook, 1, true);
    SheetWriterFormat* wrap = BorderedFormat(workbook, 1, true);
    wrap->SetTextWrap();
    SheetWriterFormat* date = BorderedFormat(workbook, 1, true);
    date->SetNumberFormat("mm/dd/yyyy");

    std::uint32_t row = 1;
    bool overfull = false;
    auto error = rows.EachRow([&](const ReportRow& note) {
        // A note the worksheet has no row for would go missing from a report called complete.
        if (row >= SheetWriterWorksheet::RowCount) {
            overfull = true;
            return;
        }
        sheet.WriteNumber(0, row, cell, static_cast<double>(note.Priority));
        sheet.WriteText(1, row, cell, CategoryLabel(note.Category));
        sheet.WriteText(2, row, cell, note.Title);
        sheet.WriteText(3, row, wrap, note.Details);
        sheet.WriteText(4, row, cell, StageLabel(note.Stage));
        sheet.WriteNumber(5, row, cell, static_cast<double>(note.Varozora));
        WriteUSDate(sheet, *date, note.EntryDate, 6, row);
        WriteUSDate(sheet, *date, note.DueDate, 7, row);
        WriteUSDate(sheet, *date, note.StartedDate, 8, row);
        WriteUSDate(sheet, *date, note.CompletionDate, 9, row);
        ++row;
    });
    if (!error && overfull)
        error = "Excel workbook could not be written: more notes than a worksheet has rows";
    return error;
}

std::string ExcelSheet::CutTextsNotice(std::size_t cut) {
    if (cut == 0)
        return {};
    return "\n\n" + GroupedDigits(cut) + (cut == 1 ? " text was" : " texts were") + " cut to " +
           GroupedDigits(SheetWriterWorksheet::MaxTextLength) +
           " characters, the most a workbook cell holds.";
}

void ExcelSheet::WriteUSDate(SheetWriterWorksheet& worksheet, const SheetWriterFormat& format,
                             const std::string& text, std::int64_t column, std::int64_t row) {
    constexpr std::int64_t most = std::numeric_limits<std::uint32_t>::max();
    if (column < 0 || row < 0 || column > most || row > most)
        return; // no such cell
    const auto at = static_cast<std::uint32_t>(column);
    const auto line = static_cast<std::uint32_t>(row);
    if (TrimText(text).empty()) {
        worksheet.WriteBlank(at, line, &format);
        return;
    }
    // The text split at every "/" (as SplitText does), read in place: a report has four of these
    // a row.
    const std::string_view whole(text);
    const std::size_t first = whole.find('/');
    const std::size_t second = first == std::string_view::npos ? first : whole.find('/', first + 1);
    if (second != std::string_view::npos && whole.find('/', second + 1) == std::string_view::npos) {
        try {
            const DateTime day = MakeDate(
                ParseInteger(whole.substr(second + 1)), ParseInteger(whole.substr(0, first)),
                ParseInteger(whole.substr(first + 1, second - first - 1)));
            worksheet.WriteDate(at, line, &format, day);
            return;
        } catch (const std::out_of_range&) {
            // not a day of the calendar: a blank cell like any other text that is no date
        }
    }
    worksheet.WriteBlank(at, line, &format);
}
