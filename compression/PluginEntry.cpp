/*
 * Describes the three stream classes to the host and registers them at load. Each class gets
 * tables of methods, properties and shared methods pointing at the common functions declared in
 * ZStream.h, and Describe wraps those tables with the same constructor, destructor and
 * instance-data size. PluginMain stores the resolver, reports the interface revision and calls
 * PluginEntry. PluginEntry checks the host version, resets per-load caches, fetches the core
 * services and registers the classes in a fixed order. A missing service ends start-up quietly
 * with nothing registered.
 */
#include "compression/HostServices.h"
#include "compression/ZStream.h"

#include <iterator>

// The library's entry and the class descriptions the host reads by layout. The descriptions are
// initialised data that must not move: the host keeps their addresses and writes each class's
// instance-data offset into them.

namespace tessaly {

namespace {

// PluginEntry registers nothing when the host's version function answers below this.
constexpr double kMinimumHostVersion = 5.5;
// All three classes share ZStreamData as instance data, which is what lets one function serve the
// same member in each class.
constexpr uint64_t kInstanceDataSize = sizeof(ZStreamData);

// Declarations of the members the classes share.
const char* const kWrite = "Write(data: Text)";
// These declaration strings are reused in several class tables, so a member shared by classes
// reads identically in each.
const char* const kRead = "Read(count: Integer) -> Text";
const char* const kClose = "Close()";
const char* const kSeek = "Seek(offset: Integer, relative: Boolean)";
const char* const kLastError = "LastError() -> Integer";
const char* const kEOF = "EOF() -> Boolean";

// ZStream lists both Write and Read; which one works on an instance is decided by the write flag
// its constructors take.
const PluginMethodEntry zstreamMethods[] = {
    PluginMethod(PluginFunction(ZStreamConstructor2),
                 "Constructor(f: FileLocation, write: Boolean)"),
    PluginMethod(PluginFunction(ZStreamConstructor3),
                 "Constructor(write: Boolean, writer: IStreamWriter, reader: IStreamReader)"),
    PluginMethod(PluginFunction(ZStreamWrite), kWrite),
    PluginMethod(PluginFunction(ZStreamRead), kRead),
    PluginMethod(PluginFunction(ZStreamClose), kClose),
    PluginMethod(PluginFunction(ZStreamSeek), kSeek),
    PluginMethod(PluginFunction(ZStreamLastError), kLastError),
    PluginMethod(PluginFunction(ZStreamEOF), kEOF),
};

const PluginPropertyEntry zstreamProperties[] = {
    PluginProperty("ErrorValue", PLUGIN_TYPE_INTEGER, PluginFunction(ZStreamErrorValueGet)),
    PluginProperty("Position", PLUGIN_TYPE_INTEGER, PluginFunction(ZStreamPositionGet)),
};

// Shared methods take no instance; ZStream alone also exposes the engine-handle getter.
const PluginMethodEntry zstreamShared[] = {
    PluginMethod(PluginFunction(ZStreamGetZipEngineHandle), PLUGIN_DECL_GET_ZIP_ENGINE_HANDLE),
    PluginMethod(PluginFunction(GetPlenwickVersion), PLUGIN_DECL_PLUGIN_VERSION),
};

// The reader has no Write. ReadBlock, Bind and ProcessBoundBlock read into the Buffer property and
// pass each block to a bound writer.
const PluginMethodEntry readerMethods[] = {
    PluginMethod(PluginFunction(ZStreamReaderConstructor1), "Constructor(src: FileLocation)"),
    PluginMethod(PluginFunction(ZStreamReaderConstructor2),
                 "Constructor(reader: IBinaryStreamReader)"),
    PluginMethod(PluginFunction(ZStreamReaderConstructor3),
                 "Constructor(src: FileLocation, buffer: MemoryBlock)"),
    PluginMethod(PluginFunction(ZStreamReaderConstructor4),
                 "Constructor(reader: IBinaryStreamReader, buffer: MemoryBlock)"),
    PluginMethod(PluginFunction(ZStreamRead), kRead),
    PluginMethod(PluginFunction(ZStreamClose), kClose),
    PluginMethod(PluginFunction(ZStreamSeek), kSeek),
    PluginMethod(PluginFunction(ZStreamLastError), kLastError),
    PluginMethod(PluginFunction(ZStreamEOF), kEOF),
    PluginMethod(PluginFunction(ZStreamReadBlock), "ReadBlock() -> Integer"),
    PluginMethod(PluginFunction(ZStreamBind), "Bind(writer: IBlockWriter)"),
    PluginMethod(PluginFunction(ZStreamProcessBoundBlock), "ProcessBoundBlock()"),
};

const PluginPropertyEntry readerProperties[] = {
    PluginProperty("Position", PLUGIN_TYPE_INTEGER, PluginFunction(ZStreamPositionGet)),
    PluginProperty("Buffer", PLUGIN_TYPE_MEMORY_BLOCK, PluginFunction(ZStreamBufferGet),
                   PluginFunction(ZStreamBufferSet)),
    PluginProperty("CompressedBytesRead", PLUGIN_TYPE_INTEGER,
                   PluginFunction(ZStreamCompressedBytesReadGet)),
    PluginProperty("CompressedBytesProcessed", PLUGIN_TYPE_INTEGER,
                   PluginFunction(ZStreamCompressedBytesProcessedGet)),
};

const PluginMethodEntry readerShared[] = {
    PluginMethod(PluginFunction(GetPlenwickVersion), PLUGIN_DECL_PLUGIN_VERSION),
};

// The fifth constructor is the only one that can leave out the gzip header; every other
// constructor passes true for it.
const PluginMethodEntry writerMethods[] = {
    PluginMethod(PluginFunction(ZStreamWriterConstructor1), "Constructor(dst: FileLocation)"),
    PluginMethod(PluginFunction(ZStreamWriterConstructor2),
                 "Constructor(writer: IBinaryStreamWriter)"),
    PluginMethod(PluginFunction(ZStreamWriterConstructor3),
                 "Constructor(dst: FileLocation, buffer: MemoryBlock)"),
    PluginMethod(PluginFunction(ZStreamWriterConstructor4),
                 "Constructor(writer: IBinaryStreamWriter, buffer: MemoryBlock)"),
    PluginMethod(PluginFunction(ZStreamWriterConstructor5),
                 "Constructor(writer: ByteStream, includeGZHeader: Boolean)"),
    PluginMethod(PluginFunction(ZStreamWrite), kWrite),
    PluginMethod(PluginFunction(ZStreamClose), kClose),
    PluginMethod(PluginFunction(ZStreamSeek), kSeek),
    PluginMethod(PluginFunction(ZStreamLastError), kLastError),
    PluginMethod(PluginFunction(ZStreamWriteBlock), "WriteBlock(count: Integer)"),
};

// CRC and the two sizes read the open stream's counters, or the values saved by the last
// successful close once the stream is closed.
const PluginPropertyEntry writerProperties[] = {
    PluginProperty("Position", PLUGIN_TYPE_INTEGER, PluginFunction(ZStreamPositionGet)),
    PluginProperty("Buffer", PLUGIN_TYPE_MEMORY_BLOCK, PluginFunction(ZStreamBufferGet),
                   PluginFunction(ZStreamBufferSet)),
    PluginProperty("CRC", PLUGIN_TYPE_UINT32, PluginFunction(ZStreamCRCGet)),
    PluginProperty("CompressedSize", PLUGIN_TYPE_INTEGER, PluginFunction(ZStreamCompressedSizeGet)),
    PluginProperty("UncompressedSize", PLUGIN_TYPE_INTEGER,
                   PluginFunction(ZStreamUncompressedSizeGet)),
};

const PluginMethodEntry writerShared[] = {
    PluginMethod(PluginFunction(GetPlenwickVersion), PLUGIN_DECL_PLUGIN_VERSION),
};

// Builds the description by value. parentName stays null, so no class inherits another, and flags
// start at 0 until PluginEntry raises them before registration.
PluginClassDescription Describe(const char* name, const PluginPropertyEntry* properties,
                                uint64_t propertyCount, const PluginMethodEntry* methods,
                                uint64_t methodCount, const char* interfaces,
                                const PluginMethodEntry* shared, uint64_t sharedCount) {
    PluginClassDescription d{};
    d.revision = PLUGIN_CLASS_DESCRIPTION_REVISION;
    d.name = name;
    d.parentName = nullptr;
    d.dataSize = kInstanceDataSize;
    d.dataOffset = 0;
    d.constructor = ZStreamConstructor;
    d.destructor = ZStreamDestructor;
    d.properties = properties;
    d.propertyCount = propertyCount;
    d.methods = methods;
    d.methodCount = methodCount;
    d.interfaces = interfaces;
    d.flags = 0;
    d.sharedMethods = shared;
    d.sharedMethodCount = sharedCount;
    return d;
}

} // namespace

// ZStream declares the stream writer and reader interfaces; the other two classes declare
// binary-stream and block interfaces.
PluginClassDescription ZStreamClass =
    Describe("ZStream", zstreamProperties, std::size(zstreamProperties), zstreamMethods,
             std::size(zstreamMethods), "IStreamWriter,IStreamReader", zstreamShared,
             std::size(zstreamShared));
PluginClassDescription ZStreamReaderClass =
    Describe("ZStreamReader", readerProperties, std::size(readerProperties), readerMethods,
             std::size(readerMethods), "IBinaryStreamReader,IBlockReader", readerShared,
             std::size(readerShared));
PluginClassDescription ZStreamWriterClass =
    Describe("ZStreamWriter", writerProperties, std::size(writerProperties), writerMethods,
             std::size(writerMethods), "IBinaryStreamWriter,IBlockWriter", writerShared,
             std::size(writerShared));

// These counts must change together with the tables, so a member added to a table without updating
// its count stops the build.
static_assert(std::size(zstreamMethods) == 8 && std::size(zstreamProperties) == 2 &&
                  std::size(zstreamShared) == 2,
              "ZStream members");
static_assert(std::size(readerMethods) == 12 && std::size(readerProperties) == 4 &&
                  std::size(readerShared) == 1,
              "ZStreamReader members");
static_assert(std::size(writerMethods) == 10 && std::size(writerProperties) == 5 &&
                  std::size(writerShared) == 1,
              "ZStreamWriter members");

extern "C" {

// The library's start-up: host version test, services, registration.
void PluginEntry(void) {
    // The version service is asked for before anything else; a host without it, or older than the
    // minimum, gets no classes.
    auto version = reinterpret_cast<HostVersionFn>(host::resolver(HOST_SERVICE_VERSION));
    if (!version || version() < kMinimumHostVersion)
        return;
    // Cleared on each load, so a handle class found under an earlier load is looked up again.
    ClearZipEngineHandleClass();
    // A host that lacks a service the classes rely on gets no classes at all.
    if (!host::FetchCoreServices())
        return;
    // Done after the core services succeed, so NewMemoryBlock looks up the memory-block class and
    // its methods afresh for this load.
    ClearMemoryBlockCache();
    auto registerClass =
        reinterpret_cast<HostRegisterClassFn>(host::resolver(HOST_SERVICE_REGISTER_CLASS));
    if (!registerClass)
        return;
    for (PluginClassDescription* d : {&ZStreamClass, &ZStreamReaderClass, &ZStreamWriterClass})
        d->flags |= PLUGIN_CLASS_FLAG_CONSOLE_SAFE;
    // Registration passes the globals' addresses. ZStreamClass also serves as the description
    // every member uses to find instance data for all three classes.
    registerClass(&ZStreamClass);
    registerClass(&ZStreamReaderClass);
    registerClass(&ZStreamWriterClass);
}

// Stores the resolver first so that services can be fetched. It then reports the interface
// revision before any class is registered; without the version-registration service nothing else
// happens.
PLUGIN_SDK_EXPORT void PluginMain(HostResolveFn resolver) {
    host::resolver = resolver;
    if (!resolver)
        return;
    auto registerVersion = reinterpret_cast<HostRegisterPluginVersionFn>(
        resolver(HOST_SERVICE_REGISTER_PLUGIN_VERSION));
    if (!registerVersion)
        return;
    registerVersion(PLUGIN_INTERFACE_REVISION);
    PluginEntry();
}

} // extern "C"

} // namespace tessaly
