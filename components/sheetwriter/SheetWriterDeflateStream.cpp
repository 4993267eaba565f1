#include "components/sheetwriter/SheetWriterDeflateStream.h"

#include <cstring>
#include <limits>
#include <utility>

namespace {

// zlib's constants, as the engine's functions take and answer them.
constexpr int kOk = 0;
constexpr int kStreamEnd = 1;
constexpr int kBufferError = -5;
constexpr int kNoFlush = 0;
constexpr int kSyncFlush = 2;
constexpr int kFinish = 4;
constexpr int kDeflated = 8;
constexpr int kDefaultLevel = 6;
constexpr int kDefaultStrategy = 0;
constexpr int kMemoryLevel = 8;
constexpr int kRawWindowBits = -15;
constexpr std::size_t kZlibTrailer = 4;

constexpr std::size_t kChunk = 64 * 1024;

std::string EngineError(const char* step, int code, const ZipEngineStream& stream) {
    std::string text =
        std::string("the compressor failed (") + step + " answered " + std::to_string(code);
    if (stream.msg)
        text += std::string(": ") + stream.msg;
    return text + ")";
}

} // namespace

SheetWriterDeflateStream::SheetWriterDeflateStream(const SheetWriterDeflater& deflater, Sink sink)
    : deflater_(deflater), sink_(std::move(sink)) {
    if (!deflater_.Usable()) {
        Fail("no compressor is available");
        return;
    }
    const ZipEngineRecord& record = *deflater_.Engine().Record();
    const int streamSize = static_cast<int>(sizeof stream_);
    wrapped_ = !deflater_.RawDeflate();
    const int result =
        wrapped_
            ? record.DeflateInitFn(&stream_, kDefaultLevel, ZIP_ENGINE_ZLIB_VERSION, streamSize)
            : record.DeflateInit2Fn(&stream_, kDefaultLevel, kDeflated, kRawWindowBits,
                                    kMemoryLevel, kDefaultStrategy, ZIP_ENGINE_ZLIB_VERSION,
                                    streamSize);
    if (result != kOk) {
        Fail(EngineError(wrapped_ ? "deflateInit" : "deflateInit2", result, stream_));
        return;
    }
    open_ = true;
    headerLeft_ = wrapped_ ? 2 : 0;
    buffer_.resize(kChunk);
}

SheetWriterDeflateStream::~SheetWriterDeflateStream() {
    Close();
}

void SheetWriterDeflateStream::Close() {
    if (open_)
        deflater_.Engine().Record()->DeflateEndFn(&stream_);
    open_ = false;
}

bool SheetWriterDeflateStream::Fail(const std::string& error) {
    if (!failed_)
        error_ = error;
    failed_ = true;
    Close();
    return false;
}

bool SheetWriterDeflateStream::Write(const char* data, std::size_t size) {
    if (failed_ || !open_)
        return failed_ ? false : Fail("the part is already complete");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    while (size > 0) {
        // The stream counts in 32 bits; a larger piece goes in by parts.
        const std::size_t part =
            std::min<std::size_t>(size, std::numeric_limits<std::uint32_t>::max());
        crc_ = deflater_.Crc32(crc_, bytes, part);
        size_ += part;
        stream_.next_in = bytes;
        stream_.avail_in = static_cast<std::uint32_t>(part);
        if (!Run(kNoFlush))
            return false;
        bytes += part;
        size -= part;
    }
    return true;
}

// Gives the compressor the last word with `flush` and closes the part; answers whether it did (not
// for a part already complete or a compressor that failed).
bool SheetWriterDeflateStream::Drain(int flush) {
    if (failed_ || !open_)
        return failed_ ? false : Fail("the part is already complete");
    stream_.avail_in = 0;
    if (!Run(flush))
        return false;
    Close();
    return true;
}

bool SheetWriterDeflateStream::Finish() {
    if (!Drain(kFinish))
        return false;
    if (wrapped_ && held_.size() != kZlibTrailer)
        return Fail("the compressor gave no zlib stream");
    held_.clear(); // the Adler-32 of a zlib stream, which a zip entry does not carry
    return true;
}

bool SheetWriterDeflateStream::End() {
    if (!Drain(kSyncFlush))
        return false;
    // A flush ends no zlib stream, so the bytes held back are data.
    const bool sent = Send(held_.data(), held_.size());
    held_.clear();
    return sent;
}

// Runs the compressor until it has taken all input and, for a flush, given all output; answers
// whether it did, and sends the output on through Emit().
bool SheetWriterDeflateStream::Run(int flush) {
    const ZipEngineRecord& record = *deflater_.Engine().Record();
    for (;;) {
        stream_.next_out = reinterpret_cast<std::uint8_t*>(buffer_.data());
        stream_.avail_out = static_cast<std::uint32_t>(buffer_.size());
        const int result = record.DeflateFn(&stream_, flush);
        const std::size_t produced = buffer_.size() - stream_.avail_out;
        // With nothing to take and nothing to give the compressor answers a buffer error.
        const bool idle =
            result == kBufferError && produced == 0 && stream_.avail_in == 0 && flush != kFinish;
        if (result != kOk && result != kStreamEnd && !idle)
            return Fail(EngineError("deflate", result, stream_));
        if (produced > 0 && !Emit(buffer_.data(), produced))
            return false;
        if (flush == kFinish) {
            if (result == kStreamEnd)
                return true;
        } else if (stream_.avail_in == 0 && stream_.avail_out != 0) {
            return true;
        }
    }
}

// Hands compressed bytes to the sink, less a zlib stream's header (checked here) and its last
// four bytes, which are held back until it is known whether they are the trailer.
bool SheetWriterDeflateStream::Emit(const char* data, std::size_t size) {
    while (headerLeft_ > 0 && size > 0) {
        header_[2 - headerLeft_] = static_cast<unsigned char>(*data++);
        --size;
        if (--headerLeft_ == 0) {
            const unsigned cmf = header_[0], flg = header_[1];
            if ((cmf & 0x0F) != kDeflated || (flg & 0x20) || (cmf * 256 + flg) % 31 != 0)
                return Fail("the compressor gave no zlib stream");
        }
    }
    if (!wrapped_)
        return Send(data, size);
    held_.append(data, size);
    if (held_.size() <= kZlibTrailer)
        return true;
    const std::size_t out = held_.size() - kZlibTrailer;
    if (!Send(held_.data(), out))
        return false;
    held_.erase(0, out);
    return true;
}

// Hands compressed bytes to the sink as they are; counts them.
bool SheetWriterDeflateStream::Send(const char* data, std::size_t size) {
    if (size == 0)
        return true;
    if (!sink_(data, size))
        return Fail("");
    compressedSize_ += size;
    return true;
}
