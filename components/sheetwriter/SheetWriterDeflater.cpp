#include "components/sheetwriter/SheetWriterDeflater.h"

#include <array>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// zlib's constants, as the engine's functions take and answer them.
constexpr int kOk = 0;
constexpr int kStreamEnd = 1;
constexpr int kBufferError = -5;
constexpr int kFinish = 4;
constexpr int kDeflated = 8;
constexpr int kDefaultLevel = 6;
constexpr int kDefaultStrategy = 0;
constexpr int kMemoryLevel = 8;
constexpr int kRawWindowBits = -15;

constexpr std::size_t kChunk = 64 * 1024;

std::string EngineError(const char* step, int code, const ZipEngineStream& stream) {
    std::string text =
        std::string("the compressor failed (") + step + " answered " + std::to_string(code);
    if (stream.msg)
        text += std::string(": ") + stream.msg;
    return text + ")";
}

const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

} // namespace

SheetWriterDeflater::SheetWriterDeflater(ZipEngineHandle engine) : engine_(std::move(engine)) {}

bool SheetWriterDeflater::Usable() const {
    const ZipEngineRecord* record = engine_.Record();
    if (!record || !record->DeflateFn || !record->DeflateEndFn)
        return false;
    return RawDeflate() || record->DeflateInitFn;
}

bool SheetWriterDeflater::RawDeflate() const {
    return engine_.HasSecondGroup() && engine_.Record()->DeflateInit2Fn;
}

bool SheetWriterDeflater::Compress(const std::string& data, std::string& compressed,
                                   std::string& error) const {
    compressed.clear();
    if (!Usable()) {
        error = "no compressor is available";
        return false;
    }
    if (data.size() > std::numeric_limits<std::uint32_t>::max()) {
        error = "a part of the workbook is too large for the zip file";
        return false;
    }
    const ZipEngineRecord& record = *engine_.Record();
    ZipEngineStream stream;
    std::memset(&stream, 0, sizeof stream);
    const int streamSize = static_cast<int>(sizeof stream);
    const bool raw = RawDeflate();
    int result =
        raw ? record.DeflateInit2Fn(&stream, kDefaultLevel, kDeflated, kRawWindowBits, kMemoryLevel,
                                    kDefaultStrategy, ZIP_ENGINE_ZLIB_VERSION, streamSize)
            : record.DeflateInitFn(&stream, kDefaultLevel, ZIP_ENGINE_ZLIB_VERSION, streamSize);
    if (result != kOk) {
        error = EngineError(raw ? "deflateInit2" : "deflateInit", result, stream);
        return false;
    }

    stream.next_in = reinterpret_cast<const std::uint8_t*>(data.data());
    stream.avail_in = static_cast<std::uint32_t>(data.size());
    std::string buffer(kChunk, '\0');
    do {
        stream.next_out = reinterpret_cast<std::uint8_t*>(&buffer[0]);
        stream.avail_out = static_cast<std::uint32_t>(buffer.size());
        result = record.DeflateFn(&stream, kFinish);
        compressed.append(buffer, 0, buffer.size() - stream.avail_out);
        // A full output buffer is the only reason to go round again.
        if (result == kBufferError && stream.avail_out == 0)
            result = kOk;
    } while (result == kOk);
    const int end = record.DeflateEndFn(&stream);
    if (result != kStreamEnd) {
        error = EngineError("deflate", result, stream);
        return false;
    }
    if (end != kOk) {
        error = EngineError("deflateEnd", end, stream);
        return false;
    }

    if (!raw) {
        // Two header bytes (method 8, no preset dictionary) before, the Adler-32 after.
        const auto cmf = static_cast<unsigned char>(compressed.size() > 1 ? compressed[0] : 0);
        const auto flg = static_cast<unsigned char>(compressed.size() > 1 ? compressed[1] : 0);
        if (compressed.size() < 6 || (cmf & 0x0F) != kDeflated || (flg & 0x20) ||
            (cmf * 256 + flg) % 31 != 0) {
            error = "the compressor gave no zlib stream";
            return false;
        }
        compressed = compressed.substr(2, compressed.size() - 6);
    }
    return true;
}

std::uint32_t SheetWriterDeflater::Crc32(const std::string& data) const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    if (engine_.HasSecondGroup() && engine_.Record()->Crc32Fn &&
        data.size() <= std::numeric_limits<std::uint32_t>::max())
        return engine_.Record()->Crc32Fn(0, bytes, static_cast<std::uint32_t>(data.size()));
    return OwnCrc32(0, bytes, data.size());
}

std::uint32_t SheetWriterDeflater::OwnCrc32(std::uint32_t crc, const std::uint8_t* bytes,
                                            std::size_t count) {
    const auto& table = CrcTable();
    crc = ~crc;
    for (std::size_t i = 0; i < count; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
