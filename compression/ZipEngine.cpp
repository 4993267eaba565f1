#include "compression/HostServices.h"
#include "compression/ZStream.h"
#include "compression/ZipEngineRecord.h"

#include <cstdlib>
#include <zlib.h>

// The functions a ZipEngineHandle lends take zlib's stream record with 32-bit counters. The
// system's zlib keeps wider counters, so each record carries a real zlib stream of its own in its
// state field, and the fields are copied across around every call.

namespace tessaly {

namespace {

struct EngineStream {
    z_stream zs;
    ZipEngineStream* owner; // the record this stream belongs to; a moved record is refused
};

HostClassRef zipEngineHandleClass = nullptr;

// Returns the engine stream behind a record, or null when the record has none of ours.
EngineStream* EngineOf(ZipEngineStream* strm) {
    if (!strm || !strm->state)
        return nullptr;
    auto* engine = static_cast<EngineStream*>(strm->state);
    return engine->owner == strm ? engine : nullptr;
}

// Returns the result of deflate; moves the record's buffers into zlib's stream and back,
// adding what was consumed and produced to the record's 32-bit totals.
int Run(ZipEngineStream* strm, EngineStream* engine, int flush) {
    z_stream& zs = engine->zs;
    zs.next_in = const_cast<Bytef*>(strm->next_in);
    zs.avail_in = strm->avail_in;
    zs.next_out = strm->next_out;
    zs.avail_out = strm->avail_out;
    int result = ::deflate(&zs, flush);
    strm->total_in += strm->avail_in - zs.avail_in;
    strm->total_out += strm->avail_out - zs.avail_out;
    strm->next_in = zs.next_in;
    strm->avail_in = zs.avail_in;
    strm->next_out = zs.next_out;
    strm->avail_out = zs.avail_out;
    strm->msg = zs.msg;
    strm->data_type = zs.data_type;
    strm->adler = static_cast<uint32_t>(zs.adler);
    return result;
}

bool CompatibleCaller(const char* version, int streamSize) {
    return version && version[0] == '1' && streamSize == static_cast<int>(sizeof(ZipEngineStream));
}

} // namespace

extern "C" {

static int EngineDeflateInit2(ZipEngineStream* strm, int level, int method, int windowBits,
                              int memLevel, int strategy, const char* version, int streamSize) {
    if (!CompatibleCaller(version, streamSize))
        return Z_VERSION_ERROR;
    if (!strm)
        return Z_STREAM_ERROR;
    strm->msg = nullptr;
    strm->state = nullptr;
    auto* engine = static_cast<EngineStream*>(calloc(1, sizeof(EngineStream)));
    if (!engine)
        return Z_MEM_ERROR;
    engine->zs.zalloc = reinterpret_cast<alloc_func>(strm->zalloc);
    engine->zs.zfree = reinterpret_cast<free_func>(strm->zfree);
    engine->zs.opaque = strm->opaque;
    int result = ::deflateInit2(&engine->zs, level, method, windowBits, memLevel, strategy);
    if (result != Z_OK) {
        strm->msg = engine->zs.msg;
        free(engine);
        return result;
    }
    engine->owner = strm;
    strm->state = engine;
    strm->total_in = strm->total_out = 0;
    strm->adler = static_cast<uint32_t>(engine->zs.adler);
    strm->data_type = engine->zs.data_type;
    strm->reserved = 0;
    return Z_OK;
}

static int EngineDeflateInit(ZipEngineStream* strm, int level, const char* version,
                             int streamSize) {
    return EngineDeflateInit2(strm, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version,
                              streamSize);
}

static int EngineDeflate(ZipEngineStream* strm, int flush) {
    EngineStream* engine = EngineOf(strm);
    return engine ? Run(strm, engine, flush) : Z_STREAM_ERROR;
}

static int EngineDeflateEnd(ZipEngineStream* strm) {
    EngineStream* engine = EngineOf(strm);
    if (!engine)
        return Z_STREAM_ERROR;
    int result = ::deflateEnd(&engine->zs);
    free(engine);
    strm->state = nullptr;
    return result;
}

static uint32_t EngineCrc32(uint32_t crc, const uint8_t* bytes, uint32_t length) {
    return static_cast<uint32_t>(::crc32(crc, bytes, length));
}

// Shared method of ZStream: a new ZipEngineHandle with its record filled and one hold for the
// caller, or null without the type library.
HostObject ZStreamGetZipEngineHandle(void) {
    if (!zipEngineHandleClass)
        zipEngineHandleClass = host::ClassByName(PLUGIN_CLASS_ZIP_ENGINE_HANDLE);
    HostObject handle = host::NewInstance(zipEngineHandleClass);
    if (!handle)
        return nullptr;
    auto* record = static_cast<ZipEngineRecord*>(host::GetPluginData(handle, zipEngineHandleClass));
    if (!record) {
        host::ReleaseObject(handle);
        return nullptr;
    }
    record->DeflateFn = EngineDeflate;
    record->DeflateInitFn = EngineDeflateInit;
    record->DeflateEndFn = EngineDeflateEnd;
    if (record->RecordVersion >= 2) {
        record->EngineRevision = 2;
        record->DeflateInit2Fn = EngineDeflateInit2;
        record->Crc32Fn = EngineCrc32;
    }
    return handle;
}

} // extern "C"

void ClearZipEngineHandleClass() {
    zipEngineHandleClass = nullptr;
}

} // namespace tessaly
