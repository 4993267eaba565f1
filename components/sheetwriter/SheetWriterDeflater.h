#pragma once

#include "components/ZipEngineHandle.h"

#include <cstdint>
#include <string>

// Raw deflate and CRC-32 for the workbook's zip file, through the functions of a zip-engine
// handle: the spreadsheet writer has no compressor of its own.
//
// A handle whose record has the second group (record version 2 on) gives raw deflate directly
// (deflateInit2 with window bits -15) and its CRC-32. A version-1 handle only has deflateInit,
// whose stream is wrapped in a zlib header and an Adler-32 trailer; those six bytes are taken off
// (SheetWriterDeflateStream does it), and the CRC-32 is computed here.
class SheetWriterDeflater {
public:
    explicit SheetWriterDeflater(ZipEngineHandle engine);

    // Whether the handle has the functions a compression needs.
    bool Usable() const;
    // Whether the handle deflates raw (its second group) rather than in a zlib stream.
    bool RawDeflate() const;
    const ZipEngineHandle& Engine() const { return engine_; }

    // Compresses `data` whole into `compressed`; false with the reason in `error` when the engine
    // refuses or fails.
    bool Compress(const std::string& data, std::string& compressed, std::string& error) const;
    // The CRC-32 `crc` carried on over `count` more bytes.
    std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) const;
    std::uint32_t Crc32(const std::string& data) const;

    // CRC-32 as zip files use it (the polynomial of zlib's crc32), for handles without one.
    static std::uint32_t OwnCrc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count);
    // The CRC-32 of A followed by B, from the CRC-32 of A, that of B and the length of B.
    static std::uint32_t Crc32Combine(std::uint32_t first, std::uint32_t second,
                                      std::uint64_t secondLength);

private:
    ZipEngineHandle engine_;
};
