#pragma once

// The three stream classes ZStream, ZStreamReader and ZStreamWriter share one instance-data
// shape, one constructor and one destructor; every member that several classes list is one
// function here, entered in each class's tables by the entry.

#include "compression/GzFile.h"
#include "platform/host/PluginSdk.h"

#include <cstdint>

namespace tessaly {

using WriteBlockFn = void (*)(HostObject self, int64_t count);

struct ZStreamData {
    tessaly::gz_stream* gz; // the open stream, or null
    int32_t error_value;
    uint8_t for_writing;
    uint8_t saved_past_32_bits; // which saved size below lost its high bits (bits below)
    HostObject reader_obj;      // held
    HostObject writer_obj;      // held
    HostObject buffer_obj;      // the Buffer, held
    uint8_t* buffer_bytes;      // taken when the Buffer is set
    int32_t buffer_size;        // taken when the Buffer is set
    HostObject bound_obj;       // held
    WriteBlockFn bound_write_block;
    uint32_t saved_uncompressed; // from the last successful close of a writing stream
    uint32_t saved_compressed;
    uint32_t saved_crc;
};
static_assert(sizeof(ZStreamData) == 88, "instance data is 88 bytes");

// Bits of saved_past_32_bits: the closed stream's size did not fit its 32-bit field.
constexpr uint8_t kUncompressedPast32Bits = 1;
constexpr uint8_t kCompressedPast32Bits = 2;

// Every member finds its instance data through ZStream's description.
extern PluginClassDescription ZStreamClass;
extern PluginClassDescription ZStreamReaderClass;
extern PluginClassDescription ZStreamWriterClass;

// Drops the cached memory-block class and functions (a new load starts afresh).
void ClearMemoryBlockCache();
// Closes an open stream as Close does: full flush when writing, then close, saving sizes and
// CRC into the instance data.
void CloseStream(ZStreamData* d);
// The block writer bound when none (or one without WriteBlock) is given: does nothing.
void DefaultWriterProc(HostObject self, int64_t count);

extern "C" {
void ZStreamConstructor(HostObject self);
void ZStreamDestructor(HostObject self);

void ZStreamConstructor2(HostObject self, HostObject f, bool write);
void ZStreamConstructor3(HostObject self, bool write, HostObject writer, HostObject reader);
void ZStreamReaderConstructor1(HostObject self, HostObject src);
void ZStreamReaderConstructor2(HostObject self, HostObject reader);
void ZStreamReaderConstructor3(HostObject self, HostObject src, HostObject buffer);
void ZStreamReaderConstructor4(HostObject self, HostObject reader, HostObject buffer);
void ZStreamWriterConstructor1(HostObject self, HostObject dst);
void ZStreamWriterConstructor2(HostObject self, HostObject writer);
void ZStreamWriterConstructor3(HostObject self, HostObject dst, HostObject buffer);
void ZStreamWriterConstructor4(HostObject self, HostObject writer, HostObject buffer);
void ZStreamWriterConstructor5(HostObject self, HostObject writer, bool includeGZHeader);

void ZStreamWrite(HostObject self, HostString data);
void ZStreamWriteBlock(HostObject self, int64_t count);
HostString ZStreamRead(HostObject self, int64_t count);
int64_t ZStreamReadBlock(HostObject self);
void ZStreamBind(HostObject self, HostObject writer);
void ZStreamProcessBoundBlock(HostObject self);
void ZStreamClose(HostObject self);
void ZStreamSeek(HostObject self, int64_t offset, bool relative);
int64_t ZStreamLastError(HostObject self);
bool ZStreamEOF(HostObject self);

int64_t ZStreamErrorValueGet(HostObject self);
int64_t ZStreamPositionGet(HostObject self);
HostObject ZStreamBufferGet(HostObject self);
void ZStreamBufferSet(HostObject self, HostObject value);
uint32_t ZStreamCRCGet(HostObject self);
int64_t ZStreamCompressedSizeGet(HostObject self);
int64_t ZStreamUncompressedSizeGet(HostObject self);
int64_t ZStreamCompressedBytesReadGet(HostObject self);
int64_t ZStreamCompressedBytesProcessedGet(HostObject self);

float GetPlenwickVersion(void);
HostObject ZStreamGetZipEngineHandle(void);
}

// Forgets the ZipEngineHandle class found by an earlier call.
void ClearZipEngineHandleClass();

} // namespace tessaly
