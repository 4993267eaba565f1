#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ReplacingTextWriter;
class SheetWriterDeflater;

// The zip container of a workbook: each part written at once with its local header, either
// deflated here through the zip-engine handle (Add) or deflated already as it was written
// (Begin, then its bytes through Append); Finish() writes the central directory and the end
// record.
//
// The first failure (the compressor, the file, a size past the 4 GiB a plain zip file can
// address) ends the archive: every later call does nothing and answers false, and Error() tells
// what went wrong. The caller owns the file and throws it away then.
class SheetWriterZip {
public:
    SheetWriterZip(ReplacingTextWriter& file, const SheetWriterDeflater& deflater);

    bool Add(const std::string& name, const std::string& data);
    // A part of `size` bytes with that CRC-32, whose `compressedSize` deflated bytes follow.
    bool Begin(const std::string& name, std::uint32_t crc, std::uint64_t size,
               std::uint64_t compressedSize);
    bool Append(const char* data, std::size_t size);
    bool Finish();
    bool Fail(const std::string& error);

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    struct Entry {
        std::string Name;
        std::uint32_t Crc;
        std::uint32_t CompressedSize;
        std::uint32_t Size;
        std::uint32_t Offset;
    };

    void PutEntryFields(std::string& out, const Entry& entry) const;
    bool Write(const char* bytes, std::size_t size);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }

    ReplacingTextWriter& file_;
    const SheetWriterDeflater& deflater_;
    std::uint16_t dosTime_ = 0;
    std::uint16_t dosDate_ = 0;
    std::uint64_t offset_ = 0;
    std::vector<Entry> entries_;
    std::uint64_t owed_ = 0; // bytes of the last part Begin() announced and Append() has not had
    std::string error_;
};
