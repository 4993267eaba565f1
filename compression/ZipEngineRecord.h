/*
 * ZipEngineRecord.h: what a ZipEngineHandle carries and how its functions are called.
 *
 * The compressor lent through a ZipEngineHandle works on zlib's stream record in the layout with
 * 32-bit byte counters (88 bytes), whatever the zlib of the running system uses. The consumer
 * fills next_in/avail_in/next_out/avail_out, zalloc/zfree/opaque (or leaves them NULL), passes
 * ZIP_ENGINE_ZLIB_VERSION and sizeof(ZipEngineStream) to an initialisation function, and otherwise
 * calls the functions exactly as zlib's deflateInit_, deflateInit2_, deflate, deflateEnd and
 * crc32. Plain C; nothing to link.
 */
#ifndef BREVANT_COMPRESSION_ZIP_ENGINE_RECORD_H
#define BREVANT_COMPRESSION_ZIP_ENGINE_RECORD_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ZIP_ENGINE_STATIC_ASSERT(condition, message) static_assert(condition, message)
extern "C" {
#else
#define ZIP_ENGINE_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

#define ZIP_ENGINE_ZLIB_VERSION "1.2.13"

typedef struct ZipEngineStream {
    const uint8_t* next_in;
    uint32_t avail_in;
    uint32_t total_in;
    uint8_t* next_out;
    uint32_t avail_out;
    uint32_t total_out;
    const char* msg;
    void* state; /* the engine's own */
    void* (*zalloc)(void* opaque, uint32_t items, uint32_t size);
    void (*zfree)(void* opaque, void* address);
    void* opaque;
    int32_t data_type;
    uint32_t adler;
    uint32_t reserved;
    uint32_t padding;
} ZipEngineStream;

ZIP_ENGINE_STATIC_ASSERT(sizeof(ZipEngineStream) == 88, "stream record size");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineStream, avail_in) == 8, "avail_in");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineStream, total_in) == 12, "total_in");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineStream, next_out) == 16, "next_out");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineStream, avail_out) == 24, "avail_out");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineStream, total_out) == 28, "total_out");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineStream, msg) == 32, "msg");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineStream, state) == 40, "state");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineStream, zalloc) == 48, "zalloc");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineStream, zfree) == 56, "zfree");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineStream, opaque) == 64, "opaque");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineStream, data_type) == 72, "data_type");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineStream, adler) == 76, "adler");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineStream, reserved) == 80, "reserved");

typedef int (*ZipEngineDeflateEndFn)(ZipEngineStream* strm);
typedef int (*ZipEngineDeflateInitFn)(ZipEngineStream* strm, int level, const char* version,
                                      int streamSize);
typedef int (*ZipEngineDeflateFn)(ZipEngineStream* strm, int flush);
typedef int (*ZipEngineDeflateInit2Fn)(ZipEngineStream* strm, int level, int method, int windowBits,
                                       int memLevel, int strategy, const char* version,
                                       int streamSize);
typedef uint32_t (*ZipEngineCrc32Fn)(uint32_t crc, const uint8_t* bytes, uint32_t length);

/* The data record inside each ZipEngineHandle instance (HostGetPluginData). The type-library
 * component owns it and sets RecordVersion; the compression library fills the functions, the
 * second group only from RecordVersion 2 on. Bytes past the last field belong to the component. */
typedef struct ZipEngineRecord {
    int32_t RecordVersion;
    uint32_t untouched0;
    ZipEngineDeflateEndFn DeflateEndFn;
    ZipEngineDeflateInitFn DeflateInitFn;
    ZipEngineDeflateFn DeflateFn;
    int32_t EngineRevision;
    uint32_t untouched1;
    ZipEngineDeflateInit2Fn DeflateInit2Fn;
    ZipEngineCrc32Fn Crc32Fn;
} ZipEngineRecord;

ZIP_ENGINE_STATIC_ASSERT(sizeof(ZipEngineRecord) == 56, "handle record size");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineRecord, DeflateEndFn) == 8, "DeflateEndFn");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineRecord, DeflateInitFn) == 16, "DeflateInitFn");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineRecord, DeflateFn) == 24, "DeflateFn");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineRecord, EngineRevision) == 32, "EngineRevision");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineRecord, DeflateInit2Fn) == 40, "DeflateInit2Fn");
ZIP_ENGINE_STATIC_ASSERT(offsetof(ZipEngineRecord, Crc32Fn) == 48, "Crc32Fn");

#ifdef __cplusplus
}
#endif

#endif /* BREVANT_COMPRESSION_ZIP_ENGINE_RECORD_H */
