#include "components/sheetwriter/SheetWriterWorksheet.h"

#include "components/sheetwriter/SheetWriterSharedStrings.h"
#include "components/sheetwriter/SheetWriterStyles.h"
#include "components/sheetwriter/SheetWriterXml.h"
#include "platform/system/Text.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

// The width of a digit of the default font (Calibri 11) in pixels, and the padding a column
// adds to its characters, as the spreadsheet counts them.
constexpr double kDigitPixels = 7;
constexpr double kPaddingPixels = 5;
constexpr double kMaxWidth = 255;

// Days from 1 January 1970 to the date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::string ColumnName(std::uint32_t column) {
    std::string name;
    for (std::uint32_t n = column + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

std::string CellName(std::uint32_t column, std::uint32_t row) {
    return ColumnName(column) + std::to_string(row + 1);
}

std::string NumberText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The text cut to the spreadsheet's cell limit, counted in UTF-16 units, never inside a
// character.
std::string CutToCellLimit(const std::string& text) {
    if (text.size() <= SheetWriterWorksheet::MaxTextLength)
        return text;
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        units += length == 4 ? 2 : 1;
        if (units > SheetWriterWorksheet::MaxTextLength)
            return text.substr(0, at);
        at += length;
    }
    return text;
}

} // namespace

SheetWriterWorksheet::SheetWriterWorksheet(std::string name, SheetWriterStyles& styles,
                                           SheetWriterSharedStrings& strings)
    : name_(std::move(name)), styles_(styles), strings_(strings) {}

bool SheetWriterWorksheet::SetColumnWidth(std::uint16_t column, double width) {
    if (column >= ColumnCount || !std::isfinite(width) || width < 0)
        return false;
    width = std::min(width, kMaxWidth);
    // What the column-width dialog shows as `width` is stored with the padding, in 1/256 of a
    // character.
    const double pixels = width < 1 ? std::floor(width * (kDigitPixels + kPaddingPixels) + 0.5)
                                    : std::floor(width * kDigitPixels + 0.5) + kPaddingPixels;
    widths_[column] = std::floor(pixels / kDigitPixels * 256) / 256;
    return true;
}

bool SheetWriterWorksheet::Put(std::uint32_t column, std::uint32_t row,
                               const SheetWriterFormat* format, Cell cell) {
    cell.Format = format ? styles_.XfIndex(format->Current()) : 0;
    rows_[row][column] = cell;
    return true;
}

bool SheetWriterWorksheet::WriteText(std::uint32_t column, std::uint32_t row,
                                     const SheetWriterFormat* format, const std::string& text) {
    if (column >= ColumnCount || row >= RowCount)
        return false;
    const std::uint32_t number = strings_.Index(CutToCellLimit(ValidUtf8Text(text)));
    return Put(column, row, format, {Cell::Kind::Text, static_cast<double>(number), 0});
}

bool SheetWriterWorksheet::WriteNumber(std::uint32_t column, std::uint32_t row,
                                       const SheetWriterFormat* format, double number) {
    if (column >= ColumnCount || row >= RowCount || !std::isfinite(number))
        return false;
    return Put(column, row, format, {Cell::Kind::Number, number, 0});
}

bool SheetWriterWorksheet::WriteDate(std::uint32_t column, std::uint32_t row,
                                     const SheetWriterFormat* format, const DateTime& date) {
    try {
        MakeDate(date.Year, date.Month, date.Day);
    } catch (const std::out_of_range&) {
        return false;
    }
    if (date.Hour < 0 || date.Hour > 23 || date.Minute < 0 || date.Minute > 59 || date.Second < 0 ||
        date.Second > 59)
        return false;
    if (const std::optional<double> serial = SerialDate(date))
        return WriteNumber(column, row, format, *serial);
    return WriteText(column, row, format, FormatDate(date, "yyyy-MM-dd"));
}

bool SheetWriterWorksheet::WriteBlank(std::uint32_t column, std::uint32_t row,
                                      const SheetWriterFormat* format) {
    if (column >= ColumnCount || row >= RowCount)
        return false;
    if (!format) {
        const auto found = rows_.find(row);
        if (found != rows_.end())
            found->second.erase(column);
        return true;
    }
    return Put(column, row, format, {Cell::Kind::Blank, 0, 0});
}

std::optional<double> SheetWriterWorksheet::SerialDate(const DateTime& date) {
    if (date.Year < 1900 || date.Year > 9999)
        return std::nullopt;
    std::int64_t days =
        DaysFromCivil(date.Year, date.Month, date.Day) - DaysFromCivil(1899, 12, 30);
    // The spreadsheet counts a 29 February 1900 that never was, so days before March are one less.
    if (days < 61)
        --days;
    const double time = (date.Hour * 3600 + date.Minute * 60 + date.Second) / 86400.0;
    return static_cast<double>(days) + time;
}

std::string SheetWriterWorksheet::Xml(bool selected) const {
    SheetWriterXml xml;
    xml.Declaration();
    xml.Start("worksheet",
              {{"xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
               {"xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}});

    std::string dimension = "A1";
    std::uint32_t firstColumn = ColumnCount, lastColumn = 0;
    for (const auto& [row, cells] : rows_) {
        if (cells.empty())
            continue;
        firstColumn = std::min(firstColumn, cells.begin()->first);
        lastColumn = std::max(lastColumn, cells.rbegin()->first);
    }
    if (firstColumn < ColumnCount) {
        std::uint32_t firstRow = RowCount, lastRow = 0;
        for (const auto& [row, cells] : rows_) {
            if (!cells.empty()) {
                firstRow = std::min(firstRow, row);
                lastRow = std::max(lastRow, row);
            }
        }
        dimension = CellName(firstColumn, firstRow);
        if (firstColumn != lastColumn || firstRow != lastRow)
            dimension += ":" + CellName(lastColumn, lastRow);
    }
    xml.Empty("dimension", {{"ref", dimension}});

    xml.Start("sheetViews");
    if (selected)
        xml.Empty("sheetView", {{"tabSelected", "1"}, {"workbookViewId", "0"}});
    else
        xml.Empty("sheetView", {{"workbookViewId", "0"}});
    xml.End("sheetViews");
    xml.Empty("sheetFormatPr", {{"defaultRowHeight", "15"}});

    if (!widths_.empty()) {
        xml.Start("cols");
        for (const auto& [column, width] : widths_) {
            const std::string number = std::to_string(column + 1);
            SheetWriterXml::Attributes attributes = {
                {"min", number}, {"max", number}, {"width", NumberText(width)}};
            if (width == 0)
                attributes.push_back({"hidden", "1"});
            attributes.push_back({"customWidth", "1"});
            xml.Empty("col", attributes);
        }
        xml.End("cols");
    }

    xml.Start("sheetData");
    for (const auto& [row, cells] : rows_) {
        if (cells.empty())
            continue;
        xml.Start("row", {{"r", std::to_string(row + 1)}});
        for (const auto& [column, cell] : cells) {
            SheetWriterXml::Attributes attributes = {{"r", CellName(column, row)}};
            if (cell.Format != 0)
                attributes.push_back({"s", std::to_string(cell.Format)});
            switch (cell.Type) {
            case Cell::Kind::Blank:
                xml.Empty("c", attributes);
                break;
            case Cell::Kind::Text:
                attributes.push_back({"t", "s"});
                xml.Start("c", attributes);
                xml.Element("v", NumberText(cell.Number));
                xml.End("c");
                break;
            case Cell::Kind::Number:
                xml.Start("c", attributes);
                xml.Element("v", NumberText(cell.Number));
                xml.End("c");
                break;
            }
        }
        xml.End("row");
    }
    xml.End("sheetData");
    xml.Empty("pageMargins", {{"left", "0.7"},
                              {"right", "0.7"},
                              {"top", "0.75"},
                              {"bottom", "0.75"},
                              {"header", "0.3"},
                              {"footer", "0.3"}});
    xml.End("worksheet");
    return xml.Text();
}
