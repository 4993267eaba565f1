#pragma once

#include "components/sheetwriter/SheetWriterFormat.h"
#include "platform/system/DateTime.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class SheetWriterSharedStrings;
class SheetWriterStyles;

// One worksheet of a SheetWriterWorkbook: cells addressed by column and row, both from 0
// (column 0 is A, row 0 the first row), and column widths. The workbook makes it and writes it
// as xl/worksheets/sheetN.xml when it closes.
//
// The write calls answer false, and change nothing, for a cell outside the sheet (16384 columns,
// 1048576 rows) or a value the file cannot hold. A cell written twice keeps the last value.
class SheetWriterWorksheet {
public:
    static constexpr std::uint32_t ColumnCount = 16384;
    static constexpr std::uint32_t RowCount = 1048576;
    // The most characters (UTF-16 units) a spreadsheet keeps in one cell; longer texts are cut.
    static constexpr std::size_t MaxTextLength = 32767;

    SheetWriterWorksheet(std::string name, SheetWriterStyles& styles,
                         SheetWriterSharedStrings& strings);
    SheetWriterWorksheet(const SheetWriterWorksheet&) = delete;
    SheetWriterWorksheet& operator=(const SheetWriterWorksheet&) = delete;

    const std::string& Name() const { return name_; }

    // `width` in characters of the default font, as the spreadsheet's column-width dialog
    // counts them (0 hides the column; at most 255).
    bool SetColumnWidth(std::uint16_t column, double width);

    // `format` may be null for the default format.
    bool WriteText(std::uint32_t column, std::uint32_t row, const SheetWriterFormat* format,
                   const std::string& text);
    bool WriteNumber(std::uint32_t column, std::uint32_t row, const SheetWriterFormat* format,
                     double number);
    // A date (and time of day) as the spreadsheet's serial day number, shown through the format's
    // number format. A date the spreadsheet cannot count (before 1900 or after 9999) is written
    // as its text, year-month-day, so nothing is lost.
    bool WriteDate(std::uint32_t column, std::uint32_t row, const SheetWriterFormat* format,
                   const DateTime& date);
    // An empty cell that shows its format (borders, fill); without a format the cell is left
    // out, as the spreadsheet itself would.
    bool WriteBlank(std::uint32_t column, std::uint32_t row, const SheetWriterFormat* format);

    // The spreadsheet's day number of a date in its 1900 date system (1 January 1900 is 1, and
    // day 60 is the 29 February 1900 it counts), or none outside 1900 to 9999.
    static std::optional<double> SerialDate(const DateTime& date);

    std::string Xml(bool selected) const;

private:
    struct Cell {
        enum class Kind { Text, Number, Blank } Type;
        double Number;        // the value; for text, the shared-string number
        std::uint32_t Format; // xf index
    };

    bool Put(std::uint32_t column, std::uint32_t row, const SheetWriterFormat* format, Cell cell);

    std::string name_;
    SheetWriterStyles& styles_;
    SheetWriterSharedStrings& strings_;
    std::map<std::uint32_t, std::map<std::uint32_t, Cell>> rows_;
    std::map<std::uint16_t, double> widths_; // as stored in the file
};
