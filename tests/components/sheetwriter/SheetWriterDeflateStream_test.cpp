/*
 * Checks the deflate stream for sheet-writer parts against zlib itself. Pieces handed to the sink
 * must inflate, through zlib's raw inflate, to exactly what was written, and the stream's size,
 * compressed size and CRC-32 must match. A head stream closed with End is then placed before the
 * finished body, and the two must read back as one stream, with the head's CRC joined to the
 * body's by Crc32Combine. A sink that refuses a piece must leave the stream failed.
 */
#include "components/sheetwriter/SheetWriterDeflateStream.h"
#include "support/TessalyHandles.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// What zlib's own raw inflate makes of `compressed`, or "<error>" when it is no complete stream.
std::string Inflated(const std::string& compressed) {
    z_stream stream{};
    // Negative window bits select raw deflate with no zlib or gzip wrapper around it.
    EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    char buffer[4096];
    int result;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        // Each pass keeps only the bytes inflate produced; the loop stops on stream end, on an
        // error, or on Z_BUF_ERROR when the input runs out early.
        out.append(buffer, sizeof buffer - stream.avail_out);
    } while (result == Z_OK);
    inflateEnd(&stream);
    // Input left over after the stream's end also gives "<error>", so trailing bytes are caught.
    return result == Z_STREAM_END && stream.avail_in == 0 ? out : "<error>";
}

std::string Text(std::size_t size, unsigned seed) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        // A linear congruential step; the letters a to g it picks give text that compresses only
        // in part.
        seed = seed * 1103515245 + 12345;
        text += static_cast<char>('a' + (seed >> 16) % 7);
    }
    return text;
}

uint32_t ZlibCrc(const std::string& text) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

} // namespace

// A part deflated in pieces, and a head deflated after it but put before it, read back whole by
// zlib with the CRC-32 of the whole, through handles of both record versions.
TEST(SheetWriterDeflateStreamTest, PiecesAndAnEndedHeadReadBackAsOneStream) {
    for (int32_t version : {1, 2}) {
        SCOPED_TRACE(version);
        const SheetWriterDeflater deflater(TessalyHandle(version));
        ASSERT_TRUE(deflater.Usable());
        // 300000 mixed letters and then 100000 copies of one byte, so the part has stretches that
        // pack poorly and well.
        const std::string body = Text(300000, 7) + std::string(100000, 'x');
        std::string compressedBody;
        SheetWriterDeflateStream stream(deflater, [&](const char* data, std::size_t size) {
            compressedBody.append(data, size);
            return true;
        });
        // 4093-byte pieces put the piece edges at uneven places, and the last piece is shorter.
        for (std::size_t at = 0; at < body.size(); at += 4093)
            ASSERT_TRUE(stream.Write(body.substr(at, 4093)));
        ASSERT_TRUE(stream.Finish());
        EXPECT_EQ(stream.Size(), body.size());
        EXPECT_EQ(stream.CompressedSize(), compressedBody.size());
        EXPECT_EQ(stream.Crc(), ZlibCrc(body));
        EXPECT_TRUE(Inflated(compressedBody) == body);
        EXPECT_FALSE(stream.Write("late")) << "a finished part takes nothing more";

        // An empty head, a short one and a 70000-byte one.
        for (const std::string& head : {std::string(), std::string("<head/>"), Text(70000, 3)}) {
            std::string compressedHead;
            SheetWriterDeflateStream headStream(deflater, [&](const char* data, std::size_t size) {
                compressedHead.append(data, size);
                return true;
            });
            // End, unlike the body's Finish, must leave output that the body's compressed bytes
            // can follow, because zlib inflates head and body as one stream.
            ASSERT_TRUE(headStream.Write(head) && headStream.End());
            EXPECT_TRUE(Inflated(compressedHead + compressedBody) == head + body) << head.size();
            // The CRC of head plus body must come from the two CRCs and the body's length alone.
            EXPECT_EQ(
                SheetWriterDeflater::Crc32Combine(headStream.Crc(), stream.Crc(), body.size()),
                ZlibCrc(head + body));
        }
    }
}

TEST(SheetWriterDeflateStreamTest, ASinkThatRefusesEndsTheStream) {
    const SheetWriterDeflater deflater(TessalyHandle());
    int calls = 0;
    SheetWriterDeflateStream stream(deflater, [&calls](const char*, std::size_t) {
        ++calls;
        return false;
    });
    stream.Write(Text(500000, 1));
    EXPECT_FALSE(stream.Finish());
    EXPECT_TRUE(stream.Failed());
    // After the first refusal the stream offers the sink no further piece.
    EXPECT_EQ(calls, 1);
}
