#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class SheetWriterDeflater;

// The zip container of a workbook: each part deflated through the zip-engine handle and written
// at once with its local header; Finish() writes the central directory and the end record.
//
// The first failure (the compressor, the file, a size past the 4 GiB a plain zip file can
// address) ends the archive: every later call does nothing and answers false, and Error() tells
// what went wrong. The caller owns the file and throws it away then.
class SheetWriterZip {
public:
    SheetWriterZip(std::FILE* file, const SheetWriterDeflater& deflater);

    bool Add(const std::string& name, const std::string& data);
    bool Finish();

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

    bool Write(const std::string& bytes);
    bool Fail(const std::string& error);

    std::FILE* file_;
    const SheetWriterDeflater& deflater_;
    std::uint16_t dosTime_ = 0;
    std::uint16_t dosDate_ = 0;
    std::uint64_t offset_ = 0;
    std::vector<Entry> entries_;
    std::string error_;
};
