/*
 * Supplies the writer's CRC-32 and whole-buffer compression over a zip-engine handle. Usable and
 * RawDeflate judge the handle's record, and SheetWriterDeflateStream follows RawDeflate to pick
 * its init. Compress runs one such stream into a string. Crc32 uses the engine's function when the
 * second group has one and the table-driven OwnCrc32 otherwise, and Crc32Combine joins two CRCs
 * with polynomial arithmetic.
 */
#include "components/sheetwriter/SheetWriterDeflater.h"

#include "components/sheetwriter/SheetWriterDeflateStream.h"

#include <array>
#include <limits>
#include <utility>

namespace {

// The CRC-32 polynomial, bit-reflected as zip files use it.
constexpr std::uint32_t kPolynomial = 0xEDB88320u;

// Built once, on first use, as a static local; entry n is byte n run through eight
// shift-and-reduce steps.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? kPolynomial ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// The product of two polynomials modulo the CRC polynomial, both bit-reflected (the highest bit
// is x^0).
std::uint32_t MultiplyModulo(std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    // Bit 31 of a stands for x^0, so this walks a from the lowest power up while b is multiplied
    // by x at each step, reduced when its x^31 term would overflow.
    for (std::uint32_t bit = 1u << 31; bit != 0; bit >>= 1) {
        if (a & bit)
            product ^= b;
        b = (b & 1) ? (b >> 1) ^ kPolynomial : b >> 1;
    }
    return product;
}

} // namespace

SheetWriterDeflater::SheetWriterDeflater(ZipEngineHandle engine) : engine_(std::move(engine)) {}

bool SheetWriterDeflater::Usable() const {
    const ZipEngineRecord* record = engine_.Record();
    if (!record || !record->DeflateFn || !record->DeflateEndFn)
        return false;
    // Raw deflate needs deflateInit2; otherwise the zlib-wrapped path needs deflateInit.
    return RawDeflate() || record->DeflateInitFn;
}

bool SheetWriterDeflater::RawDeflate() const {
    return engine_.HasSecondGroup() && engine_.Record()->DeflateInit2Fn;
}

bool SheetWriterDeflater::Compress(const std::string& data, std::string& compressed,
                                   std::string& error) const {
    compressed.clear();
    SheetWriterDeflateStream stream(*this, [&compressed](const char* bytes, std::size_t size) {
        compressed.append(bytes, size);
        return true;
    });
    // The sink never refuses, so a failure here is always the compressor's, and Error() holds its
    // reason.
    if (stream.Write(data) && stream.Finish())
        return true;
    error = stream.Error();
    compressed.clear();
    return false;
}

std::uint32_t SheetWriterDeflater::Crc32(std::uint32_t crc, const std::uint8_t* bytes,
                                         std::size_t count) const {
    // The engine's CRC takes a 32-bit length, so larger inputs go in parts of at most 4 GiB less
    // one.
    if (!engine_.HasSecondGroup() || !engine_.Record()->Crc32Fn)
        return OwnCrc32(crc, bytes, count);
    while (count > 0) {
        const std::size_t part =
            std::min<std::size_t>(count, std::numeric_limits<std::uint32_t>::max());
        crc = engine_.Record()->Crc32Fn(crc, bytes, static_cast<std::uint32_t>(part));
        bytes += part;
        count -= part;
    }
    return crc;
}

std::uint32_t SheetWriterDeflater::Crc32(const std::string& data) const {
    return Crc32(0, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
}

std::uint32_t SheetWriterDeflater::OwnCrc32(std::uint32_t crc, const std::uint8_t* bytes,
                                            std::size_t count) {
    const auto& table = CrcTable();
    // The inversion before and after lets results chain: Crc32(Crc32(0, A), B) equals the CRC-32
    // of A followed by B.
    crc = ~crc;
    for (std::size_t i = 0; i < count; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t SheetWriterDeflater::Crc32Combine(std::uint32_t first, std::uint32_t second,
                                                std::uint64_t secondLength) {
    // Appending n bytes multiplies the first CRC by x^(8n) modulo the polynomial; the power is
    // built by squaring, starting from x^8.
    std::uint32_t power = 1u << 23; // x^8
    std::uint32_t shift = 1u << 31; // x^0
    // Square-and-multiply over the bits of n: for n = 3, shift becomes x^8 and then x^8 times x^16
    // = x^24, eight bits per byte; for n = 0 the result is first ^ second.
    for (std::uint64_t n = secondLength; n != 0; n >>= 1) {
        if (n & 1)
            shift = MultiplyModulo(power, shift);
        power = MultiplyModulo(power, power);
    }
    return MultiplyModulo(shift, first) ^ second;
}
