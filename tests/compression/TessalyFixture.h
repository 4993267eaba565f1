#pragma once

// Loads libTessaly.so into the real plug-in host exactly as the program does and offers the few
// helpers the compression tests share: temporary files, host readers and writers, whole-stream
// round trips and the system's gzip tool.

#include "platform/host/HostBuiltins.h"
#include "platform/host/HostCall.h"
#include "platform/host/PluginHost.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace decl {
// ZStreamReader
inline constexpr const char* ReaderFromFile = "Constructor(src: FileLocation)";
inline constexpr const char* ReaderFromObject = "Constructor(reader: IBinaryStreamReader)";
inline constexpr const char* ReaderFromFileWithBuffer =
    "Constructor(src: FileLocation, buffer: MemoryBlock)";
inline constexpr const char* ReaderFromObjectWithBuffer =
    "Constructor(reader: IBinaryStreamReader, buffer: MemoryBlock)";
// ZStreamWriter
inline constexpr const char* WriterToFile = "Constructor(dst: FileLocation)";
inline constexpr const char* WriterToObject = "Constructor(writer: IBinaryStreamWriter)";
inline constexpr const char* WriterToFileWithBuffer =
    "Constructor(dst: FileLocation, buffer: MemoryBlock)";
inline constexpr const char* WriterToStream =
    "Constructor(writer: ByteStream, includeGZHeader: Boolean)";
// ZStream
inline constexpr const char* StreamOnFile = "Constructor(f: FileLocation, write: Boolean)";
inline constexpr const char* StreamOnObjects =
    "Constructor(write: Boolean, writer: IStreamWriter, reader: IStreamReader)";
// Members
inline constexpr const char* Write = "Write(data: Text)";
inline constexpr const char* WriteBlock = "WriteBlock(count: Integer)";
inline constexpr const char* Read = "Read(count: Integer) -> Text";
inline constexpr const char* ReadBlock = "ReadBlock() -> Integer";
inline constexpr const char* Bind = "Bind(writer: IBlockWriter)";
inline constexpr const char* ProcessBoundBlock = "ProcessBoundBlock()";
inline constexpr const char* Close = "Close()";
inline constexpr const char* Seek = "Seek(offset: Integer, relative: Boolean)";
inline constexpr const char* LastError = "LastError() -> Integer";
inline constexpr const char* EOF_ = "EOF() -> Boolean";
} // namespace decl

class TessalyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static PluginHost& Host() { return PluginHost::Instance(); }
    // Loads the library from the folder the program loads it from.
    static void LoadTessaly();

    std::string TempPath(const std::string& name) const { return folder_ + "/" + name; }

    // Compresses text through a ZStreamWriter on a host writer; with or without gzip header.
    static std::string Compress(const std::string& text, bool header = true);
    // Everything a reader stream delivers, asked for in pieces of `chunk` bytes.
    static std::string ReadAll(HostObject reader, int64_t chunk = 1000);
    // A ZStreamReader on a host reader that hands out `source`, `piece` bytes per Read at most.
    static HeldObject ReaderOver(const std::string& source, size_t piece = 0);

    static int64_t LastError(HostObject stream) {
        return HostCall<int64_t>(stream, decl::LastError);
    }

public:
    // Data the tests build, also outside a test body (tables of cases). Raw deflate data of the
    // text, as zlib writes them at level 6.
    static std::string RawDeflate(const std::string& text);
    static std::string Le32(uint32_t x);
    static uint32_t Crc32(const std::string& bytes);
    // A gzip member built by hand with the given header flags, each optional field filled and
    // the header CRC (flag 0x02) right.
    static std::string GzipMember(const std::string& text, int flags = 0);
    // Text of varied words and numbers, `size` bytes long, the same for the same seed.
    static std::string MixedText(size_t size, unsigned seed = 1);

protected:
    // Runs a shell command; its exit status.
    static int Shell(const std::string& command);
    static std::string ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& bytes);

private:
    std::string folder_;
};

// The fixture of tests that use the stream classes: the library is loaded before each test.
class LoadedTessalyTest : public TessalyTest {
protected:
    void SetUp() override {
        TessalyTest::SetUp();
        LoadTessaly();
    }
};
