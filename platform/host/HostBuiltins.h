#pragma once

// The host's own classes that plug-ins meet as arguments: memory blocks, file locations, and
// program-side objects that stand in as reader, writer and block-writer objects.
//
//   class             members (declarations as in PluginSdk.h)
//   MemoryBlock       Constructor(size: Integer), Data() -> Pointer, property Size: Integer
//   FileLocation      Constructor(path: Text), Remove(), properties NativePath: Text,
//                     Exists: Boolean
//   ProgramWriter     Write(data: Text); implements IStreamWriter, IBinaryStreamWriter,
//                     ByteStream
//   ProgramReader     Read(count: Integer) -> Text, LastError() -> Integer; implements
//                     IStreamReader, IBinaryStreamReader
//   ProgramBlockWriter WriteBlock(count: Integer); implements IBlockWriter
//
// The global ByteLength(value: Text) -> Integer answers a text's length in bytes.

#include "platform/host/HostHeld.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class FileLocation;
class PluginHost;

void RegisterHostBuiltins(PluginHost& host);

HeldObject NewHostMemoryBlock(int64_t size);
// The block's bytes and size; null and 0 for anything that is not a memory block.
uint8_t* HostMemoryBlockBytes(HostObject block);
int64_t HostMemoryBlockSize(HostObject block);

HeldObject NewHostFileLocation(const FileLocation& location);
HeldObject NewHostFileLocation(const std::string& path);

// Read answers at most count bytes (it may answer more, to test a plug-in's guard); nullopt
// answers none. LastError is asked after each Read; without one it answers 0.
using HostReadFunction = std::function<std::optional<std::string>(int64_t count)>;
using HostLastErrorFunction = std::function<int64_t()>;
HeldObject NewHostReader(HostReadFunction read, HostLastErrorFunction lastError = nullptr);
// A reader that hands out these bytes in order, then empty text.
HeldObject NewHostReaderOver(std::string bytes);

HeldObject NewHostWriter(std::function<void(std::string_view data)> write);
// A writer that appends every text it receives to sink (which must outlive the writer).
HeldObject NewHostWriterInto(std::string& sink);

HeldObject NewHostBlockWriter(std::function<void(int64_t count)> writeBlock);
