/*
 * Builds and tears down the instance data shared by the three stream classes. Every constructor
 * variant funnels into Construct, which sets the Buffer, decides whether to open a path, a host
 * writer object or a host reader object, and opens the gz stream through ez_open. The destructor
 * closes the stream and releases every held object. The memory-block class and its two methods are
 * found on first use and cached in file globals until ClearMemoryBlockCache runs at load.
 * CloseStream is shared with Close and saves the final sizes and CRC, so they can be read after
 * the stream is gone.
 */
#include "compression/ZStream.h"

#include "compression/HostServices.h"

#include <climits>
#include <cstdio>
#include <string>

namespace tessaly {

namespace {

// Size of the block SetBuffer creates when no Buffer is given.
constexpr int64_t kDefaultBufferSize = 4096;

using MemoryBlockConstructorFn = void (*)(HostObject self, int64_t size);
using MemoryBlockDataFn = void* (*)(HostObject self);

HostClassRef memoryBlockClass = nullptr;
MemoryBlockConstructorFn memoryBlockConstructor = nullptr;
MemoryBlockDataFn memoryBlockData = nullptr;

// Instances of all three classes find their data through ZStreamClass.
ZStreamData* Data(HostObject self) {
    return static_cast<ZStreamData*>(HostClassDataOf(self, &ZStreamClass));
}

// Returns a new memory block of the given size with one hold, or null.
HostObject NewMemoryBlock(int64_t size) {
    // The class is looked up once per load. The constructor and data methods are then fetched from
    // the first block made, because ObjectMethod needs an instance.
    if (!memoryBlockClass)
        memoryBlockClass = host::ClassByName(PLUGIN_CLASS_MEMORY_BLOCK);
    HostObject block = host::NewInstance(memoryBlockClass);
    if (!block)
        return nullptr;
    if (!memoryBlockConstructor)
        memoryBlockConstructor = reinterpret_cast<MemoryBlockConstructorFn>(
            host::ObjectMethod(block, PLUGIN_DECL_MEMORY_BLOCK_CONSTRUCTOR));
    // If no constructor method is found, the block is still returned unsized, and SetBuffer reads
    // its size property as it stands.
    if (memoryBlockConstructor)
        memoryBlockConstructor(block, size);
    return block;
}

// Returns the block's byte address, or null.
uint8_t* MemoryBlockBytes(HostObject block) {
    if (!block)
        return nullptr;
    if (!memoryBlockData)
        memoryBlockData = reinterpret_cast<MemoryBlockDataFn>(
            host::ObjectMethod(block, PLUGIN_DECL_MEMORY_BLOCK_DATA));
    return memoryBlockData ? static_cast<uint8_t*>(memoryBlockData(block)) : nullptr;
}

// Returns nothing; sets buffer_obj (held), buffer_bytes and buffer_size from the given block
// or, for none, from a new 4,096-byte block, and releases the block it replaces.
void SetBuffer(ZStreamData* d, HostObject value) {
    // The new block is retained before the old one is released, so setting the same block again
    // does not drop its last hold.
    HostObject block = value;
    if (block)
        host::RetainObject(block);
    else
        block = NewMemoryBlock(kDefaultBufferSize);
    host::ReleaseObject(d->buffer_obj);
    d->buffer_obj = block;
    d->buffer_bytes = MemoryBlockBytes(block);
    // A block whose bytes cannot be reached counts as size 0, and a size above INT32_MAX is
    // clamped; for example, 3,000,000,000 becomes 2,147,483,647.
    int64_t size = host::GetIntegerProperty(block, PLUGIN_PROP_MEMORY_BLOCK_SIZE);
    if (!d->buffer_bytes || size < 0)
        size = 0;
    d->buffer_size = static_cast<int32_t>(size > INT32_MAX ? INT32_MAX : size);
}

// Returns nothing; sets every field of a new instance as the shared construction expects.
void Construct(HostObject self, HostObject file, bool writing, HostObject writer, HostObject reader,
               HostObject buffer, bool header) {
    ZStreamData* d = Data(self);
    if (!d || d->gz || d->buffer_obj)
        return; // an instance is constructed once and never reopened
    SetBuffer(d, buffer);
    d->error_value = 0;

    std::string path;
    bool havePath = false;
    // A path is read only when the matching host object is missing, that is, when writing without
    // a writer or reading without a reader. havePath then means a file object was given, even if
    // its path text came back empty.
    if ((writing && !writer) || (!writing && !reader)) {
        if (file) {
            HostString text = host::GetStringProperty(file, PLUGIN_PROP_FILE_PATH);
            path = host::StringValue(text);
            host::ReleaseString(text);
            havePath = true;
        }
    }
    d->for_writing = writing ? 1 : 0;

    gz_stream* gz = nullptr;
    // A writer object opens a stream only when writing and when it has a Write method; a writer
    // passed while reading opens nothing here but is still retained below.
    if (writer) {
        auto write =
            reinterpret_cast<gzhost::WriteMethod>(host::ObjectMethod(writer, PLUGIN_DECL_WRITE));
        if (writing && write)
            gz = ez_open("writer", "wb", writer, nullptr, write, header);
    } else if (writing && havePath) {
        // What stands at the destination is written over, never removed: the layer refuses
        // anything but a regular file that may be written, and leaves it as it was.
        gz = ez_open(path.c_str(), "wb", nullptr, nullptr, nullptr, header);
    }
    // When reading, a reader object is used ahead of a path; the path branch runs only when there
    // is no reader.
    if (!writing && reader) {
        gz = ez_open("reader", "rb", nullptr, reader, nullptr, header);
        if (!gz) {
            fputs("Failed to open reader)", stdout);
            fflush(stdout);
        }
    } else if (!writing && havePath) {
        gz = ez_open(path.c_str(), "rb", nullptr, nullptr, nullptr, header);
    }

    // Reader and writer are held for the instance's lifetime, the new one retained before the old
    // is released, and the destructor releases them.
    if (reader) {
        host::RetainObject(reader);
        host::ReleaseObject(d->reader_obj);
        d->reader_obj = reader;
    }
    if (writer) {
        host::RetainObject(writer);
        host::ReleaseObject(d->writer_obj);
        d->writer_obj = writer;
    }
    d->gz = gz;
    // With no stream the error value is 1; otherwise it takes the layer's status after opening.
    d->error_value = gz ? gz->status : 1;
}

} // namespace

void ClearMemoryBlockCache() {
    memoryBlockClass = nullptr;
    memoryBlockConstructor = nullptr;
    memoryBlockData = nullptr;
}

// Does nothing when no stream is open, so Close followed by destruction closes only once.
void CloseStream(ZStreamData* d) {
    if (!d->gz)
        return;
    uint8_t past = 0;
    if (d->for_writing) {
        // A writing stream is fully flushed first, and its counters are read while gz is still
        // valid, before ezclose.
        d->error_value = ezflush(d->gz, Z_FULL_FLUSH);
        // The saved fields hold 32 bits; what did not fit is remembered, not wrapped.
        if (d->gz->stream.total_in > UINT32_MAX)
            past |= kUncompressedPast32Bits;
        if (d->gz->stream.total_out > UINT32_MAX)
            past |= kCompressedPast32Bits;
    }
    d->error_value = ezclose(d->gz, &d->saved_uncompressed, &d->saved_compressed, &d->saved_crc);
    // ezclose fills the saved fields only when the close succeeded; the flags follow them.
    if (d->for_writing && d->error_value == Z_OK)
        d->saved_past_32_bits = past;
    // Clearing gz makes the CRC and size getters switch to the saved values.
    d->gz = nullptr;
}

extern "C" {

// Zeroes the data before any constructor variant runs; Construct relies on gz and buffer_obj being
// null to run only once. The bound block writer starts as the no-op.
void ZStreamConstructor(HostObject self) {
    ZStreamData* d = Data(self);
    if (!d)
        return;
    *d = ZStreamData{};
    d->bound_write_block = DefaultWriterProc;
}

void ZStreamDestructor(HostObject self) {
    ZStreamData* d = Data(self);
    if (!d)
        return;
    // The stream is closed before the writer object is released, so a writing stream's final flush
    // still has its writer.
    CloseStream(d);
    host::ReleaseObject(d->writer_obj);
    host::ReleaseObject(d->reader_obj);
    host::ReleaseObject(d->buffer_obj);
    host::ReleaseObject(d->bound_obj);
    d->writer_obj = d->reader_obj = d->buffer_obj = d->bound_obj = nullptr;
}

void ZStreamConstructor2(HostObject self, HostObject f, bool write) {
    Construct(self, f, write, nullptr, nullptr, nullptr, true);
}
void ZStreamConstructor3(HostObject self, bool write, HostObject writer, HostObject reader) {
    Construct(self, nullptr, write, writer, reader, nullptr, true);
}
void ZStreamReaderConstructor1(HostObject self, HostObject src) {
    Construct(self, src, false, nullptr, nullptr, nullptr, true);
}
void ZStreamReaderConstructor2(HostObject self, HostObject reader) {
    Construct(self, nullptr, false, nullptr, reader, nullptr, true);
}
void ZStreamReaderConstructor3(HostObject self, HostObject src, HostObject buffer) {
    Construct(self, src, false, nullptr, nullptr, buffer, true);
}
void ZStreamReaderConstructor4(HostObject self, HostObject reader, HostObject buffer) {
    Construct(self, nullptr, false, nullptr, reader, buffer, true);
}
void ZStreamWriterConstructor1(HostObject self, HostObject dst) {
    Construct(self, dst, true, nullptr, nullptr, nullptr, true);
}
void ZStreamWriterConstructor2(HostObject self, HostObject writer) {
    Construct(self, nullptr, true, writer, nullptr, nullptr, true);
}
void ZStreamWriterConstructor3(HostObject self, HostObject dst, HostObject buffer) {
    Construct(self, dst, true, nullptr, nullptr, buffer, true);
}
void ZStreamWriterConstructor4(HostObject self, HostObject writer, HostObject buffer) {
    Construct(self, nullptr, true, writer, nullptr, buffer, true);
}
void ZStreamWriterConstructor5(HostObject self, HostObject writer, bool includeGZHeader) {
    Construct(self, nullptr, true, writer, nullptr, nullptr, includeGZHeader);
}

HostObject ZStreamBufferGet(HostObject self) {
    ZStreamData* d = Data(self);
    if (!d)
        return nullptr;
    // Hands back one extra hold on the Buffer for the caller.
    host::RetainObject(d->buffer_obj);
    return d->buffer_obj;
}

void ZStreamBufferSet(HostObject self, HostObject value) {
    if (ZStreamData* d = Data(self))
        SetBuffer(d, value);
}

} // extern "C"

} // namespace tessaly
