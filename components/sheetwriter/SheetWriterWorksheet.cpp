#include "components/sheetwriter/SheetWriterWorksheet.h"

#include "components/sheetwriter/SheetWriterDeflateStream.h"
#include "components/sheetwriter/SheetWriterStyles.h"
#include "components/sheetwriter/SheetWriterXml.h"
#include "components/sheetwriter/SheetWriterZip.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// The width of a digit of the default font (Calibri 11) in pixels, and the padding a column
// adds to its characters, as the spreadsheet counts them.
constexpr double kDigitPixels = 7;
constexpr double kPaddingPixels = 5;
constexpr double kMaxWidth = 255;

// Markup goes to the compressor in pieces of about this size.
constexpr std::size_t kFeedSize = 64 * 1024;

const char* const kBodyEnd = "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" "
                             "bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";

// Days from 1 January 1970 to the date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Writes the column's letters at `out`; answers where they end.
char* AppendColumnName(char* out, std::uint32_t column) {
    char letters[4];
    std::size_t count = 0;
    for (std::uint32_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters[count++] = static_cast<char>('A' + (n - 1) % 26);
    while (count > 0)
        *out++ = letters[--count];
    return out;
}

std::string CellName(std::uint32_t column, std::uint32_t row) {
    char letters[4];
    return std::string(letters, AppendColumnName(letters, column)) + std::to_string(row + 1);
}

} // namespace

SheetWriterWorksheet::SheetWriterWorksheet(std::string name, SheetWriterStyles& styles,
                                           const SheetWriterDeflater& deflater)
    : name_(std::move(name)), styles_(styles), deflater_(deflater) {
    pending_.Append("<sheetData>");
}

SheetWriterWorksheet::~SheetWriterWorksheet() = default;

std::string SheetWriterWorksheet::NumberText(double value) {
    std::string text;
    AppendNumber(text, value);
    return text;
}

void SheetWriterWorksheet::AppendNumber(std::string& out, double value) {
    char buffer[32];
    out.append(buffer, NumberChars(buffer, value));
}

char* SheetWriterWorksheet::NumberChars(char* out, double value) {
    // Whole numbers the double holds exactly read best as plain digits: a reader may take
    // "1e+05" for something else than 100000, or refuse it where it expects a whole number.
    if (value == std::floor(value) && std::fabs(value) < 9007199254740992.0)
        return std::to_chars(out, out + 24, static_cast<std::int64_t>(value)).ptr;
    char* const end = std::to_chars(out, out + 32, value).ptr;
    char* const e = std::find(out, end, 'e');
    if (e == end)
        return end;
    // An exponent as the spreadsheet writes one: "E", its sign, no leading zeros.
    *e = 'E';
    const char* digits = e + 2;
    while (digits + 1 < end && *digits == '0')
        ++digits;
    return std::copy(digits, static_cast<const char*>(end), e + 2);
}

bool SheetWriterWorksheet::SetColumnWidth(std::uint16_t column, double width) {
    if (ended_ || column >= ColumnCount || !std::isfinite(width) || width < 0)
        return false;
    width = std::min(width, kMaxWidth);
    // What the column-width dialog shows as `width` is stored with the padding, in 1/256 of a
    // character.
    const double pixels = width < 1 ? std::floor(width * (kDigitPixels + kPaddingPixels) + 0.5)
                                    : std::floor(width * kDigitPixels + 0.5) + kPaddingPixels;
    widths_[column] = std::floor(pixels / kDigitPixels * 256) / 256;
    return true;
}

SheetWriterBuffer* SheetWriterWorksheet::StartCell(std::uint32_t column, std::uint32_t row,
                                                   const SheetWriterFormat* format,
                                                   const char* tail) {
    if (ended_ || !error_.empty() || column >= ColumnCount || row >= RowCount)
        return nullptr;
    if (heldRow_ && row < *heldRow_)
        return nullptr;
    if (!heldRow_ || row > *heldRow_) {
        SendRow();
        if (!error_.empty())
            return nullptr;
        heldRow_ = row;
        heldRowText_ = std::to_string(row + 1);
        rowStart_ = pending_.Size();
        pending_.Append("<row r=\"", 8);
        pending_.Append(heldRowText_);
        pending_.Append("\">", 2);
        cellsStart_ = pending_.Size();
    }

    // The cells of a row mostly come from left to right.
    inPlace_ = held_.empty() || held_.back().Column < column;
    SheetWriterBuffer& xml = inPlace_ ? pending_ : cell_;
    if (!inPlace_)
        xml.Clear();
    // <c r="B2" s="3" and the tail: a cell's start is made whole and then added in one piece.
    char start[64] = "<c r=\"";
    char* at = start + 6;
    at = AppendColumnName(at, column);
    at = std::copy(heldRowText_.begin(), heldRowText_.end(), at);
    *at++ = '"';
    if (format) {
        if (const std::uint32_t style = styles_.XfIndex(*format)) {
            at = std::copy_n(" s=\"", 4, at);
            at = std::to_chars(at, start + sizeof start, style).ptr;
            *at++ = '"';
        }
    }
    xml.Append(start, static_cast<std::size_t>(at - start));
    xml.Append(tail);
    return &xml;
}

void SheetWriterWorksheet::PlaceCell(std::uint32_t column) {
    const auto at =
        std::lower_bound(held_.begin(), held_.end(), column,
                         [](const HeldCell& cell, std::uint32_t c) { return cell.Column < c; });
    const std::size_t begin = at == held_.begin() ? cellsStart_ : (at - 1)->End;
    const bool replaces = at != held_.end() && at->Column == column;
    const std::size_t old = replaces ? at->End - begin : 0;
    pending_.Replace(begin, old, cell_.Data(), cell_.Size());
    auto later = at;
    if (replaces)
        at->End = begin + cell_.Size();
    else
        later = held_.insert(at, {column, begin + cell_.Size()});
    for (++later; later != held_.end(); ++later)
        later->End = later->End - old + cell_.Size();
}

void SheetWriterWorksheet::RemoveCell(std::uint32_t column) {
    const auto at = std::find_if(held_.begin(), held_.end(),
                                 [column](const HeldCell& cell) { return cell.Column == column; });
    if (at == held_.end())
        return;
    const std::size_t begin = at == held_.begin() ? cellsStart_ : (at - 1)->End;
    const std::size_t length = at->End - begin;
    pending_.Replace(begin, length, nullptr, 0);
    for (auto later = held_.erase(at); later != held_.end(); ++later)
        later->End -= length;
}

bool SheetWriterWorksheet::WriteText(std::uint32_t column, std::uint32_t row,
                                     const SheetWriterFormat* format, const std::string& text) {
    // The text in the cell itself: nothing of it stays behind once the row has gone out.
    return PutCell(column, row, format, " t=\"inlineStr\">", [this, &text](SheetWriterBuffer& xml) {
        if (SheetWriterXml::AppendInlineString(xml, text, MaxTextLength, "</c>"))
            ++cutTexts_;
    });
}

bool SheetWriterWorksheet::WriteNumber(std::uint32_t column, std::uint32_t row,
                                       const SheetWriterFormat* format, double number) {
    if (!std::isfinite(number))
        return false;
    return PutCell(column, row, format, "><v>", [number](SheetWriterBuffer& xml) {
        char value[48];
        char* end = NumberChars(value, number);
        end = std::copy_n("</v></c>", 8, end);
        xml.Append(value, static_cast<std::size_t>(end - value));
    });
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
    if (format)
        return PutCell(column, row, format, "/>", [](SheetWriterBuffer&) {});
    if (ended_ || !error_.empty() || column >= ColumnCount || row >= RowCount ||
        (heldRow_ && row < *heldRow_))
        return false;
    if (heldRow_ && row == *heldRow_)
        RemoveCell(column);
    return true;
}

std::optional<double> SheetWriterWorksheet::SerialDate(const DateTime& date) {
    if (date.Year < 1900 || date.Year > 9999)
        return std::nullopt;
    static const std::int64_t dayZero = DaysFromCivil(1899, 12, 30);
    std::int64_t days = DaysFromCivil(date.Year, date.Month, date.Day) - dayZero;
    // The spreadsheet counts a 29 February 1900 that never was, so days before March are one less.
    if (days < 61)
        --days;
    const double time = (date.Hour * 3600 + date.Minute * 60 + date.Second) / 86400.0;
    return static_cast<double>(days) + time;
}

// Puts the row being filled into the markup and lets the compressor have the markup once enough
// has come together.
void SheetWriterWorksheet::SendRow() {
    if (heldRow_) {
        if (held_.empty()) {
            pending_.Cut(rowStart_); // a row whose cells were all taken out again
        } else {
            const std::uint32_t row = *heldRow_;
            firstRow_ = std::min(firstRow_, row);
            lastRow_ = std::max(lastRow_, row);
            firstColumn_ = std::min(firstColumn_, held_.front().Column);
            lastColumn_ = std::max(lastColumn_, held_.back().Column);
            pending_.Append("</row>", 6);
        }
    }
    heldRow_.reset();
    held_.clear();
    if (pending_.Size() >= kFeedSize)
        Feed();
}

bool SheetWriterWorksheet::Fail(const std::string& error) {
    if (error_.empty())
        error_ = error;
    return false;
}

bool SheetWriterWorksheet::Spool(const char* data, std::size_t size) {
    if (std::fwrite(data, 1, size, spool_.get()) != size)
        return Fail("cannot write the worksheet's spool file: " +
                    std::string(std::strerror(errno)));
    return true;
}

// Hands the pending markup to the compressor, which writes into the spool file.
bool SheetWriterWorksheet::Feed() {
    if (!error_.empty())
        return false;
    if (!body_) {
        spool_.reset(std::tmpfile());
        if (!spool_)
            return Fail("cannot make a spool file for the worksheet: " +
                        std::string(std::strerror(errno)));
        body_ = std::make_unique<SheetWriterDeflateStream>(
            deflater_, [this](const char* data, std::size_t size) { return Spool(data, size); });
    }
    const bool fed = body_->Write(pending_.Data(), pending_.Size());
    pending_.Clear();
    if (!fed)
        return Fail(body_->Error());
    return true;
}

// The part up to the sheet's data: what only the whole sheet tells (its dimension, the widths).
std::string SheetWriterWorksheet::Head(bool selected) const {
    SheetWriterXml xml;
    xml.Declaration();
    xml.Start("worksheet",
              {{"xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
               {"xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}});
    std::string dimension = "A1";
    if (firstColumn_ < ColumnCount) {
        dimension = CellName(firstColumn_, firstRow_);
        if (firstColumn_ != lastColumn_ || firstRow_ != lastRow_)
            dimension += ":" + CellName(lastColumn_, lastRow_);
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
    return xml.Text();
}

bool SheetWriterWorksheet::AddTo(SheetWriterZip& zip, const std::string& partName, bool selected) {
    if (ended_)
        return zip.Fail("the worksheet " + name_ + " is already written");
    SendRow();
    ended_ = true;
    pending_.Append(kBodyEnd);
    if (!Feed() || !body_->Finish())
        return zip.Fail(error_.empty() ? body_->Error() : error_);

    // The head is deflated on its own and ends on a byte boundary, so the spooled data, deflated
    // before the head was known, follows it as one stream.
    std::string head;
    SheetWriterDeflateStream headStream(deflater_, [&head](const char* data, std::size_t size) {
        head.append(data, size);
        return true;
    });
    if (!headStream.Write(Head(selected)) || !headStream.End())
        return zip.Fail(headStream.Error());

    const std::uint32_t crc =
        SheetWriterDeflater::Crc32Combine(headStream.Crc(), body_->Crc(), body_->Size());
    if (std::fflush(spool_.get()) != 0 || std::fseek(spool_.get(), 0, SEEK_SET) != 0)
        return zip.Fail("cannot read the worksheet's spool file: " +
                        std::string(std::strerror(errno)));
    if (!zip.Begin(partName, crc, headStream.Size() + body_->Size(),
                   head.size() + body_->CompressedSize()) ||
        !zip.Append(head.data(), head.size()))
        return false;
    std::vector<char> buffer(kFeedSize);
    std::uint64_t copied = 0;
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), spool_.get())) > 0;) {
        if (!zip.Append(buffer.data(), got))
            return false;
        copied += got;
    }
    if (copied != body_->CompressedSize())
        return zip.Fail("cannot read the worksheet's spool file");
    spool_.reset();
    body_.reset();
    return true;
}
