#pragma once

#include "components/sheetwriter/SheetWriterDeflater.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One part of the workbook deflated piece by piece as it is written, through the functions of a
// zip-engine handle: the compressed bytes go to `sink` as the compressor gives them, so nothing
// of the part is held beyond the compressor's own window.
//
// Usage: SheetWriterDeflateStream stream(deflater, sink); stream.Write(xml); ...;
// stream.Finish(). The output is raw deflate (a version-1 handle's zlib header and Adler-32
// trailer are taken off on the way). End() instead of Finish() leaves the data open and byte
// aligned, so that another stream's data can follow it in the same zip entry.
//
// The first failure (the compressor, or the sink answering false) ends the stream: later calls do
// nothing and answer false; Error() tells a compressor failure, the sink's owner its own.
class SheetWriterDeflateStream {
public:
    // Takes `size` compressed bytes; false stops the stream.
    using Sink = std::function<bool(const char* data, std::size_t size)>;

    SheetWriterDeflateStream(const SheetWriterDeflater& deflater, Sink sink);
    ~SheetWriterDeflateStream();
    SheetWriterDeflateStream(const SheetWriterDeflateStream&) = delete;
    SheetWriterDeflateStream& operator=(const SheetWriterDeflateStream&) = delete;

    bool Write(const char* data, std::size_t size);
    bool Write(const std::string& data) { return Write(data.data(), data.size()); }
    // The last block: the data ends here.
    bool Finish();
    // Everything written so far out, ending on a byte boundary without a last block.
    bool End();

    // CRC-32 and length of what was written, and the length of what went to the sink.
    std::uint32_t Crc() const { return crc_; }
    std::uint64_t Size() const { return size_; }
    std::uint64_t CompressedSize() const { return compressedSize_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }

private:
    bool Run(int flush);
    bool Drain(int flush);
    bool Emit(const char* data, std::size_t size);
    bool Send(const char* data, std::size_t size);
    bool Fail(const std::string& error);
    void Close();

    const SheetWriterDeflater& deflater_;
    Sink sink_;
    ZipEngineStream stream_{};
    bool open_ = false;    // between the compressor's init and end
    bool wrapped_ = false; // a zlib stream: header and trailer to take off
    std::size_t headerLeft_ = 0;
    unsigned char header_[2] = {0, 0};
    std::string held_; // the last four bytes out of a zlib stream, maybe its trailer
    std::vector<char> buffer_;
    std::uint32_t crc_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t compressedSize_ = 0;
    bool failed_ = false;
    std::string error_;
};
