/*
 * Writes a zip archive into a file as its parts arrive. Begin puts out a local header that already
 * carries the part's CRC and both sizes, Append streams exactly the announced compressed bytes,
 * and Add does both for a part held in memory. Each header goes into entries_ with its offset,
 * which offset_ tracks from every successful write, so that Finish can add the central directory
 * and end record after the last part. The first error is kept and blocks every later call, and
 * owed_ enforces the call order: a new part or Finish is refused while bytes of the last part are
 * still owed.
 */
#include "components/sheetwriter/SheetWriterZip.h"

#include "components/sheetwriter/SheetWriterDeflater.h"
#include "platform/system/IoError.h"
#include "platform/system/ReplacingTextWriter.h"

#include <ctime>
#include <limits>

namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr std::uint16_t kVersion = 20; // 2.0: deflate
constexpr std::uint16_t kDeflate = 8;
// Every size and offset in these records is 32 bits wide, so this is the largest value that fits.
constexpr std::uint64_t kMaxSize = std::numeric_limits<std::uint32_t>::max();

void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

} // namespace

SheetWriterZip::SheetWriterZip(ReplacingTextWriter& file, const SheetWriterDeflater& deflater)
    : file_(file), deflater_(deflater) {
    // The parts carry the local time they were written, as zip files keep it.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Zip dates count years from 1980, so an earlier clock or a failed conversion falls back to
    // the date below, with time 0.
    if (localtime_r(&now, &local) && local.tm_year >= 80) {
        // Seconds go in two-second steps: 14:30:21 packs as 14<<11 | 30<<5 | 10 = 29642.
        dosTime_ =
            static_cast<std::uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
        // The year counted from 1980 goes in the top seven bits, then the month 1 to 12, then the
        // day.
        dosDate_ = static_cast<std::uint16_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 |
                                              local.tm_mday);
    } else {
        dosDate_ = 1 << 5 | 1; // 1 January 1980
    }
}

bool SheetWriterZip::Fail(const std::string& error) {
    // Only the first error is kept, and once it is set Failed() turns true and stops every later
    // call.
    if (error_.empty())
        error_ = error;
    return false;
}

bool SheetWriterZip::Write(const char* bytes, std::size_t size) {
    try {
        file_.Write(bytes, size);
    } catch (const IoError& error) {
        return Fail(error.what());
    }
    // offset_ grows only by bytes the file took, so it stays the position of the next header.
    offset_ += size;
    return true;
}

// The fields the local header and the central directory record share, from the version needed
// to the extra field's length.
void SheetWriterZip::PutEntryFields(std::string& out, const Entry& entry) const {
    Put16(out, kVersion);
    Put16(out, 0); // flags: sizes and CRC are in the local header
    Put16(out, kDeflate);
    Put16(out, dosTime_);
    Put16(out, dosDate_);
    Put32(out, entry.Crc);
    Put32(out, entry.CompressedSize);
    Put32(out, entry.Size);
    Put16(out, static_cast<std::uint16_t>(entry.Name.size()));
    Put16(out, 0); // no extra field
}

bool SheetWriterZip::Add(const std::string& name, const std::string& data) {
    if (Failed())
        return false;
    std::string compressed;
    std::string error;
    if (!deflater_.Compress(data, compressed, error))
        return Fail(error);
    // The whole part is deflated in memory first, so its CRC and compressed size are known before
    // the header goes out.
    return Begin(name, deflater_.Crc32(data), data.size(), compressed.size()) &&
           Append(compressed.data(), compressed.size());
}

bool SheetWriterZip::Begin(const std::string& name, std::uint32_t crc, std::uint64_t size,
                           std::uint64_t compressedSize) {
    if (Failed())
        return false;
    // Bytes still owed from the previous Begin mean that part is incomplete, and a new header
    // would land inside its data.
    if (owed_ != 0)
        return Fail("a part of the workbook is incomplete");
    // offset_ is checked too because the directory stores each header's position in 32 bits, and
    // entries stay below 0xFFFF so the 16-bit counts in the end record hold them.
    if (size > kMaxSize || compressedSize > kMaxSize || offset_ > kMaxSize ||
        name.size() > 0xFFFF || entries_.size() >= 0xFFFF)
        return Fail("the workbook is too large for a zip file");

    const Entry entry{name, crc, static_cast<std::uint32_t>(compressedSize),
                      static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(offset_)};
    std::string header;
    Put32(header, kLocalHeader);
    PutEntryFields(header, entry);
    header += name;
    if (!Write(header))
        return false;
    entries_.push_back(entry);
    // Append must now deliver exactly this many bytes before another Begin or Finish is accepted.
    owed_ = compressedSize;
    return true;
}

bool SheetWriterZip::Append(const char* data, std::size_t size) {
    if (Failed())
        return false;
    // Checked before writing, so a part cannot run past its announced size into the place of the
    // next header.
    if (size > owed_)
        return Fail("a part of the workbook is longer than announced");
    owed_ -= size;
    return Write(data, size);
}

bool SheetWriterZip::Finish() {
    if (Failed())
        return false;
    if (owed_ != 0)
        return Fail("a part of the workbook is incomplete");
    // The directory begins where the last part ended, and the end record stores this position.
    const std::uint64_t directoryStart = offset_;
    std::string directory;
    for (const Entry& entry : entries_) {
        Put32(directory, kCentralHeader);
        Put16(directory, kVersion); // made by
        PutEntryFields(directory, entry);
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, entry.Offset);
        directory += entry.Name;
    }
    // The directory must also end within 32 bits, because the end record holds its start and size
    // in that width.
    if (directoryStart + directory.size() > kMaxSize)
        return Fail("the workbook is too large for a zip file");
    const auto count = static_cast<std::uint16_t>(entries_.size());
    std::string end;
    Put32(end, kEndRecord);
    Put16(end, 0); // this disk
    Put16(end, 0); // the directory's disk
    Put16(end, count);
    Put16(end, count);
    Put32(end, static_cast<std::uint32_t>(directory.size()));
    Put32(end, static_cast<std::uint32_t>(directoryStart));
    Put16(end, 0); // comment
    // The directory goes out first, so the end record is the last thing in the file.
    return Write(directory) && Write(end);
}
