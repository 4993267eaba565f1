#include "compression/HostServices.h"
#include "compression/ZStream.h"

#include <climits>
#include <cstdlib>

namespace tessaly {

namespace {

ZStreamData* Data(HostObject self) {
    return static_cast<ZStreamData*>(HostClassDataOf(self, &ZStreamClass));
}

// The layer's status as the error value: the end of the data counts as success.
int32_t ReadStatus(const gz_stream* gz) {
    return gz->status == Z_STREAM_END ? 0 : gz->status;
}

// Returns -1 and sets the error value to -2: the value asked for does not fit the 32 bits its
// answer stands for, and a wrapped number would be a wrong answer taken for a right one.
int64_t PastItsBits(ZStreamData* d) {
    d->error_value = Z_STREAM_ERROR;
    return -1;
}

// Returns the layer's answer; reads up to the Buffer's size into the Buffer and sets the error
// value as Read does. A Buffer without bytes is refused (-2) rather than read as the end.
int32_t ReadIntoBuffer(ZStreamData* d) {
    if (d->buffer_size <= 0 || !d->buffer_bytes) {
        d->error_value = Z_STREAM_ERROR;
        return Z_STREAM_ERROR;
    }
    int32_t n = ezread(d->gz, d->buffer_bytes, static_cast<uint32_t>(d->buffer_size));
    d->error_value = ReadStatus(d->gz);
    return n;
}

} // namespace

void DefaultWriterProc(HostObject, int64_t) {}

extern "C" {

void ZStreamWrite(HostObject self, HostString data) {
    ZStreamData* d = Data(self);
    const char* bytes = nullptr;
    size_t length = 0;
    if (!d || !data || !d->gz || !host::StringBytes(data, &bytes, &length) || length == 0)
        return;
    d->error_value = 0;
    uint32_t count = length > INT32_MAX ? INT32_MAX : static_cast<uint32_t>(length);
    int32_t accepted = ezwrite(d->gz, bytes, count);
    if (accepted < 0 || static_cast<size_t>(accepted) < length)
        d->error_value = 1;
}

void ZStreamWriteBlock(HostObject self, int64_t count) {
    ZStreamData* d = Data(self);
    if (!d || count <= 0 || !d->gz)
        return;
    d->error_value = 0;
    // More than the Buffer holds would read past it: refused.
    if (count > d->buffer_size) {
        d->error_value = 1;
        return;
    }
    int32_t accepted = ezwrite(d->gz, d->buffer_bytes, static_cast<uint32_t>(count));
    if (accepted < count)
        d->error_value = 1;
}

HostString ZStreamRead(HostObject self, int64_t count) {
    ZStreamData* d = Data(self);
    if (!d || count <= 0 || !d->gz)
        return host::EmptyString();
    if (count > INT32_MAX)
        count = INT32_MAX;
    auto* buf = static_cast<uint8_t*>(malloc(static_cast<size_t>(count)));
    if (!buf) {
        d->error_value = Z_MEM_ERROR;
        return host::EmptyString();
    }
    int32_t n = ezread(d->gz, buf, static_cast<uint32_t>(count));
    d->error_value = ReadStatus(d->gz);
    HostString result = n > 0 ? host::BuildString(buf, n) : host::EmptyString();
    free(buf);
    return result;
}

int64_t ZStreamReadBlock(HostObject self) {
    ZStreamData* d = Data(self);
    if (!d || !d->gz)
        return 0;
    return ReadIntoBuffer(d);
}

void ZStreamBind(HostObject self, HostObject writer) {
    ZStreamData* d = Data(self);
    if (!d)
        return;
    host::RetainObject(writer);
    host::ReleaseObject(d->bound_obj);
    d->bound_obj = writer;
    auto fn = reinterpret_cast<WriteBlockFn>(host::ObjectMethod(writer, PLUGIN_DECL_WRITE_BLOCK));
    d->bound_write_block = fn ? fn : DefaultWriterProc;
}

void ZStreamProcessBoundBlock(HostObject self) {
    ZStreamData* d = Data(self);
    if (!d || !d->gz)
        return;
    int32_t n = ReadIntoBuffer(d);
    d->bound_write_block(d->bound_obj, n);
}

void ZStreamClose(HostObject self) {
    if (ZStreamData* d = Data(self))
        CloseStream(d);
}

void ZStreamSeek(HostObject self, int64_t offset, bool relative) {
    ZStreamData* d = Data(self);
    if (!d)
        return;
    d->error_value = 0;
    if (!d->gz || (offset == 0 && relative))
        return;
    // An offset beyond 32 bits is refused whole; its low bits would name another place.
    if (offset < INT32_MIN || offset > INT32_MAX) {
        d->error_value = -1;
        return;
    }
    d->error_value = ezseek(d->gz, static_cast<int32_t>(offset), relative ? SEEK_CUR : SEEK_SET);
}

int64_t ZStreamLastError(HostObject self) {
    ZStreamData* d = Data(self);
    return d ? d->error_value : 0;
}

bool ZStreamEOF(HostObject self) {
    ZStreamData* d = Data(self);
    return d && d->gz && ezeof(d->gz) != 0;
}

int64_t ZStreamErrorValueGet(HostObject self) {
    return ZStreamLastError(self);
}

int64_t ZStreamPositionGet(HostObject self) {
    ZStreamData* d = Data(self);
    if (!d || !d->gz)
        return 0;
    int32_t position = eztell(d->gz);
    // -1 outside an error state means the position is past 2^31 - 1.
    if (position < 0 && d->gz->status != Z_ERRNO && d->gz->status != Z_DATA_ERROR)
        return PastItsBits(d);
    return position;
}

uint32_t ZStreamCRCGet(HostObject self) {
    ZStreamData* d = Data(self);
    if (!d)
        return 0;
    return d->gz ? d->gz->crc : d->saved_crc;
}

int64_t ZStreamCompressedSizeGet(HostObject self) {
    ZStreamData* d = Data(self);
    if (!d)
        return 0;
    if (d->gz ? d->gz->stream.total_out > UINT32_MAX
              : (d->saved_past_32_bits & kCompressedPast32Bits) != 0)
        return PastItsBits(d);
    return d->gz ? static_cast<int64_t>(d->gz->stream.total_out) : int64_t{d->saved_compressed};
}

int64_t ZStreamUncompressedSizeGet(HostObject self) {
    ZStreamData* d = Data(self);
    if (!d)
        return 0;
    if (d->gz ? d->gz->stream.total_in > UINT32_MAX
              : (d->saved_past_32_bits & kUncompressedPast32Bits) != 0)
        return PastItsBits(d);
    return d->gz ? static_cast<int64_t>(d->gz->stream.total_in) : int64_t{d->saved_uncompressed};
}

int64_t ZStreamCompressedBytesReadGet(HostObject self) {
    ZStreamData* d = Data(self);
    if (!d || !d->gz)
        return 0;
    return ezsource_count(d->gz);
}

int64_t ZStreamCompressedBytesProcessedGet(HostObject self) {
    ZStreamData* d = Data(self);
    if (!d || !d->gz)
        return 0;
    const gz_stream* gz = d->gz;
    uint32_t buffered = gz->mode == 'r' ? gz->stream.avail_in : 0;
    return ezsource_count(gz) - buffered;
}

float GetPlenwickVersion(void) {
    return 16.22f;
}

} // extern "C"

} // namespace tessaly
