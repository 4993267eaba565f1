// The zip-engine handle: the record the library fills, and the compressor it lends, which works
// on zlib's 88-byte stream record whatever zlib the system has.

#include "TessalyFixture.h"
#include "components/ZipEngineHandle.h"

#include <cstring>
#include <zlib.h>

// Shared helpers: one compresses through the handle's function pointers, the other decompresses
// with the system zlib directly, so each result is checked by an inflater that does not depend on
// the handle.
class ZipEngineTest : public LoadedTessalyTest {
protected:
    // Deflates text through a handle's functions, `chunk` output bytes at a time.
    static std::string DeflateThrough(const ZipEngineRecord& r, const std::string& text, bool raw,
                                      size_t chunk) {
        // Value-initialised so the state pointer starts null and the counters at zero; `sizeof zs`
        // is passed to the init functions, which refuse any record size but 88.
        ZipEngineStream zs{};
        // Negative window bits give a raw deflate stream with no zlib header or trailer, at level
        // 6; otherwise the zlib-wrapped stream is made at level 9.
        int rc = raw ? r.DeflateInit2Fn(&zs, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                        ZIP_ENGINE_ZLIB_VERSION, sizeof zs)
                     : r.DeflateInitFn(&zs, 9, ZIP_ENGINE_ZLIB_VERSION, sizeof zs);
        EXPECT_EQ(rc, Z_OK);
        zs.next_in = reinterpret_cast<const uint8_t*>(text.data());
        zs.avail_in = uint32_t(text.size());
        std::string out;
        std::vector<uint8_t> buf(chunk);
        // Each pass offers a fresh chunk-sized window; with Z_FINISH, deflate returns Z_OK while
        // the window filled before all output was written and Z_STREAM_END once done, so the loop
        // stops on anything but Z_OK.
        do {
            zs.next_out = buf.data();
            zs.avail_out = uint32_t(buf.size());
            rc = r.DeflateFn(&zs, Z_FINISH);
            // Only the used part of the window is kept: a window of 100 returned with avail_out 30
            // appends 70 bytes.
            out.append(reinterpret_cast<char*>(buf.data()), buf.size() - zs.avail_out);
        } while (rc == Z_OK);
        EXPECT_EQ(rc, Z_STREAM_END);
        // total_in and total_out count across all the calls, not just the last one.
        EXPECT_EQ(zs.total_in, text.size());
        EXPECT_EQ(zs.total_out, out.size());
        if (!raw) {
            // Only the zlib-wrapped stream keeps an Adler-32, compared here with zlib's own, which
            // starts from 1.
            EXPECT_EQ(zs.adler, uint32_t(adler32(1, reinterpret_cast<const Bytef*>(text.data()),
                                                 uInt(text.size()))));
        }
        EXPECT_EQ(r.DeflateEndFn(&zs), Z_OK);
        // Ending must clear the state, so that later calls on this record see an ended stream.
        EXPECT_EQ(zs.state, nullptr);
        return out;
    }

    // Uses the system's own z_stream; one Z_FINISH call must reach the end, so the 2 MiB output
    // buffer must hold all the text.
    static std::string Inflate(const std::string& data, bool raw) {
        z_stream zs{};
        inflateInit2(&zs, raw ? -MAX_WBITS : MAX_WBITS);
        std::string out(1 << 21, '\0');
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        zs.avail_in = uInt(data.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
        out.resize(zs.total_out);
        inflateEnd(&zs);
        return out;
    }
};

// The record version is set before Obtain; version 2 also fills the second group: EngineRevision,
// DeflateInit2Fn and Crc32Fn.
TEST_F(ZipEngineTest, RecordVersion2GetsBothGroups) {
    ZipEngineHandle::SetRecordVersion(2);
    ZipEngineHandle handle = ZipEngineHandle::Obtain();
    ASSERT_TRUE(handle);
    const ZipEngineRecord* r = handle.Record();
    EXPECT_EQ(r->RecordVersion, 2);
    EXPECT_NE(r->DeflateEndFn, nullptr);
    EXPECT_NE(r->DeflateInitFn, nullptr);
    EXPECT_NE(r->DeflateFn, nullptr);
    EXPECT_EQ(r->EngineRevision, 2);
    EXPECT_NE(r->DeflateInit2Fn, nullptr);
    ASSERT_NE(r->Crc32Fn, nullptr);
    const std::string text = "CRC-32 through the handle";
    // Both CRC-32s start from 0 over the same bytes and must agree.
    EXPECT_EQ(r->Crc32Fn(0, reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size())),
              uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size()))));
    // While this handle lives, the host reports exactly one hold on its object.
    EXPECT_EQ(Host().Holds(handle.Object()), 1);
}

// Version 1 leaves the second group null and EngineRevision 0, so callers must check
// HasSecondGroup before using DeflateInit2Fn or Crc32Fn.
TEST_F(ZipEngineTest, RecordVersion1GetsOnlyTheFirstGroup) {
    ZipEngineHandle::SetRecordVersion(1);
    ZipEngineHandle handle = ZipEngineHandle::Obtain();
    ASSERT_TRUE(handle);
    const ZipEngineRecord* r = handle.Record();
    EXPECT_EQ(r->RecordVersion, 1);
    EXPECT_NE(r->DeflateEndFn, nullptr);
    EXPECT_NE(r->DeflateInitFn, nullptr);
    EXPECT_NE(r->DeflateFn, nullptr);
    EXPECT_EQ(r->EngineRevision, 0);
    EXPECT_EQ(r->DeflateInit2Fn, nullptr);
    EXPECT_EQ(r->Crc32Fn, nullptr);
    EXPECT_FALSE(handle.HasSecondGroup());
}

TEST_F(ZipEngineTest, EveryCallMakesANewHandleWithTheSameFunctions) {
    ZipEngineHandle a = ZipEngineHandle::Obtain(), b = ZipEngineHandle::Obtain();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Object(), b.Object());
    EXPECT_EQ(a.Record()->DeflateFn, b.Record()->DeflateFn);
    EXPECT_EQ(a.Record()->DeflateInit2Fn, b.Record()->DeflateInit2Fn);
    EXPECT_EQ(a.Record()->Crc32Fn, b.Record()->Crc32Fn);
}

// Asking twice before Register still gives no handle; only Register makes one available.
TEST_F(ZipEngineTest, WithoutTheTypeLibraryThereIsNoHandleUntilItArrives) {
    EXPECT_FALSE(Host().GetZipEngineHandle());
    EXPECT_FALSE(Host().GetZipEngineHandle());
    ZipEngineHandle::Register();
    EXPECT_TRUE(Host().GetZipEngineHandle());
}

TEST_F(ZipEngineTest, DeflatesWhatZlibInflatesBack) {
    ZipEngineHandle handle = ZipEngineHandle::Obtain();
    ASSERT_TRUE(handle && handle.HasSecondGroup());
    const std::string text = MixedText(700000, 11);
    for (bool raw : {false, true}) {
        // A 100-byte window forces many Z_OK rounds; a 1 MiB window takes the whole output in one
        // call; each runs with and without the zlib wrapper.
        for (size_t chunk : {size_t(100), size_t(1 << 20)}) {
            const std::string packed = DeflateThrough(*handle.Record(), text, raw, chunk);
            EXPECT_LT(packed.size(), text.size() / 2);
            EXPECT_TRUE(Inflate(packed, raw) == text) << raw << "/" << chunk;
        }
    }
}

TEST_F(ZipEngineTest, InitialisationRefusesOtherRecordsAndVersions) {
    ZipEngineHandle handle = ZipEngineHandle::Obtain();
    ASSERT_TRUE(handle && handle.HasSecondGroup());
    const ZipEngineRecord& r = *handle.Record();
    struct Case {
        const char* version;
        int size;
    };
    // A record size other than 88, including the system z_stream size, and a version text that is
    // empty, null or does not begin with 1 are refused by both init functions, with the state left
    // null.
    const Case refused[] = {{ZIP_ENGINE_ZLIB_VERSION, int(sizeof(z_stream))},
                            {ZIP_ENGINE_ZLIB_VERSION, 87},
                            {ZIP_ENGINE_ZLIB_VERSION, 0},
                            {"2.0.0", 88},
                            {"", 88},
                            {nullptr, 88}};
    for (const Case& c : refused) {
        ZipEngineStream zs{};
        EXPECT_EQ(r.DeflateInitFn(&zs, 6, c.version, c.size), Z_VERSION_ERROR) << c.size;
        EXPECT_EQ(r.DeflateInit2Fn(&zs, 6, Z_DEFLATED, 15, 8, 0, c.version, c.size),
                  Z_VERSION_ERROR);
        EXPECT_EQ(zs.state, nullptr);
    }
    // Any version text that begins with 1 is accepted.
    ZipEngineStream zs{};
    EXPECT_EQ(r.DeflateInitFn(&zs, 6, "1.9", 88), Z_OK);
    // A copy of a started record is not the stream zlib knows.
    ZipEngineStream copy = zs;
    // The copy carries the same state pointer, yet both functions refuse it, and ending it frees
    // nothing: the original still ends with Z_OK.
    EXPECT_EQ(r.DeflateFn(&copy, Z_FINISH), Z_STREAM_ERROR);
    EXPECT_EQ(r.DeflateEndFn(&copy), Z_STREAM_ERROR);
    EXPECT_EQ(r.DeflateEndFn(&zs), Z_OK);
    // A record never started, or already ended.
    EXPECT_EQ(r.DeflateFn(&zs, Z_NO_FLUSH), Z_STREAM_ERROR);
    EXPECT_EQ(r.DeflateEndFn(&zs), Z_STREAM_ERROR);
    EXPECT_EQ(r.DeflateEndFn(nullptr), Z_STREAM_ERROR);
    // Version "1" and size 88 pass, so the out-of-range window bits give Z_STREAM_ERROR rather
    // than a version error, and no state is made.
    EXPECT_EQ(r.DeflateInit2Fn(&zs, 6, Z_DEFLATED, 99, 8, 0, "1", 88), Z_STREAM_ERROR);
    EXPECT_EQ(zs.state, nullptr);
}
