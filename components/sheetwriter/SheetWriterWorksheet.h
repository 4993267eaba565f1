#pragma once

#include "components/sheetwriter/SheetWriterBuffer.h"
#include "components/sheetwriter/SheetWriterFormat.h"
#include "platform/system/DateTime.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SheetWriterDeflater;
class SheetWriterDeflateStream;
class SheetWriterStyles;
class SheetWriterZip;

// One worksheet of a SheetWriterWorkbook: cells addressed by column and row, both from 0
// (column 0 is A, row 0 the first row), and column widths. The workbook makes it and puts it in
// the file as xl/worksheets/sheetN.xml when it closes.
//
// The sheet is written as it is filled, so a sheet of any length costs the same memory: rows go
// out in order, each one as soon as a cell is written in a later row, deflated at once into a
// spool file that the workbook copies into its own file at the end. A row that has gone out can
// no longer change.
//
// The write calls answer false, and change nothing, for a cell outside the sheet (16384 columns,
// 1048576 rows), in a row above the one being filled, or a value the file cannot hold, and
// after a failure of the spool (which the workbook's close then reports). A cell written twice
// keeps the last value. Column widths may be set at any time before the workbook closes.
class SheetWriterWorksheet {
public:
    static constexpr std::uint32_t ColumnCount = 16384;
    static constexpr std::uint32_t RowCount = 1048576;
    // The most characters (UTF-16 units) a spreadsheet keeps in one cell; longer texts are cut.
    static constexpr std::size_t MaxTextLength = 32767;

    SheetWriterWorksheet(std::string name, SheetWriterStyles& styles,
                         const SheetWriterDeflater& deflater);
    ~SheetWriterWorksheet();
    SheetWriterWorksheet(const SheetWriterWorksheet&) = delete;
    SheetWriterWorksheet& operator=(const SheetWriterWorksheet&) = delete;

    const std::string& Name() const { return name_; }
    // How many written texts were cut to MaxTextLength, so that the user can be told.
    std::size_t CutTexts() const { return cutTexts_; }

    // `width` in characters of the default font, as the spreadsheet's column-width dialog
    // counts them (0 hides the column; at most 255).
    bool SetColumnWidth(std::uint16_t column, double width);

    // `format` may be null for the default format. A text longer than MaxTextLength is cut to
    // it, and counted in CutTexts().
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

    // A number as a cell or attribute value: a whole number in plain digits, any other as the
    // shortest text that reads back as the same double ("0.1", "1.5E-7").
    static std::string NumberText(double value);
    static void AppendNumber(std::string& out, double value);
    // The same written at `out` (room for 32 characters); answers where it ends.
    static char* NumberChars(char* out, double value);

    // Ends the sheet and adds it to `zip` as `partName`; false when the sheet or the zip failed
    // (the zip then tells why). `selected` marks the sheet the spreadsheet opens on.
    bool AddTo(SheetWriterZip& zip, const std::string& partName, bool selected);

private:
    // A cell of the row being filled: its column and where its markup ends in `pending_`.
    struct HeldCell {
        std::uint32_t Column;
        std::size_t End;
    };

    // The markup to add the cell at (column, row) to, its start and `tail` written, or null
    // when that row has gone out; EndCell() then puts the cell in its place in the row.
    SheetWriterBuffer* StartCell(std::uint32_t column, std::uint32_t row,
                                 const SheetWriterFormat* format, const char* tail);
    void EndCell(std::uint32_t column) {
        if (inPlace_)
            held_.push_back({column, pending_.Size()});
        else
            PlaceCell(column);
    }
    void PlaceCell(std::uint32_t column);
    void RemoveCell(std::uint32_t column);
    template <class Fill>
    bool PutCell(std::uint32_t column, std::uint32_t row, const SheetWriterFormat* format,
                 const char* tail, Fill fill) {
        SheetWriterBuffer* xml = StartCell(column, row, format, tail);
        if (!xml)
            return false;
        fill(*xml);
        EndCell(column);
        return true;
    }
    void SendRow();
    bool Feed();
    bool Spool(const char* data, std::size_t size);
    bool Fail(const std::string& error);
    std::string Head(bool selected) const;

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string name_;
    SheetWriterStyles& styles_;
    const SheetWriterDeflater& deflater_;
    std::map<std::uint16_t, double> widths_; // as stored in the file

    // The row being filled is the end of `pending_`, from `rowStart_` (its start tag) on, its
    // cells in column order from `cellsStart_`. A cell that comes after the last one is written
    // in place; any other is made in `cell_` and put where it belongs.
    std::optional<std::uint32_t> heldRow_;
    std::string heldRowText_; // its number as the file counts rows, from 1
    std::vector<HeldCell> held_;
    std::size_t rowStart_ = 0;
    std::size_t cellsStart_ = 0;
    SheetWriterBuffer cell_;
    bool inPlace_ = true;

    // The cells that have gone out, for the sheet's dimension.
    std::uint32_t firstRow_ = RowCount, lastRow_ = 0;
    std::uint32_t firstColumn_ = ColumnCount, lastColumn_ = 0;

    SheetWriterBuffer pending_; // markup waiting for the compressor
    std::unique_ptr<std::FILE, FileCloser> spool_;
    std::unique_ptr<SheetWriterDeflateStream> body_; // from <sheetData> to the end
    bool ended_ = false;
    std::string error_;
    std::size_t cutTexts_ = 0;
};
