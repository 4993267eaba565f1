/*
 * Checks the handle that wraps a plugin-host object whose record holds the compression library's
 * function pointers. Records are made in the version chosen with SetRecordVersion, a process-wide
 * setting, and at version 1 the second group of fields stays zero. Tests that load plugins run
 * inside EXPECT_EXIT, so the loading happens in a child process that reports gtest failures
 * through its exit code.
 */
#include "components/ZipEngineHandle.h"
#include "platform/host/HostCall.h"
#include "platform/host/PluginHost.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

PluginHost& Host() {
    return PluginHost::Instance();
}

// A failure inside the child would otherwise go unseen; exiting with 1 turns it into a failure of
// ExitedWithCode(0).
void ExitWithResult() {
    std::exit(::testing::Test::HasFailure() ? 1 : 0);
}

// Answers true when count is 0.
bool AllZero(const void* from, size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(from);
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

// What the compression library leaves in a record of each version.
void CheckHandlesFromLibrary() {
    // The counts taken before loading let the end compare live objects and stray releases, so
    // every handle made here must be released by then.
    const HostCounts before = Host().Counts();
    Host().LoadProgramPlugins(BREVANT_BIN_DIR);
    ASSERT_TRUE(Host().IsZipEngineBound());

    for (int32_t version : {1, 2, 3}) {
        SCOPED_TRACE(version);
        ZipEngineHandle::SetRecordVersion(version);
        ZipEngineHandle handle = ZipEngineHandle::Obtain();
        ASSERT_TRUE(handle);
        EXPECT_EQ(Host().Holds(handle.Object()), 1);
        const ZipEngineRecord& record = *handle.Record();
        EXPECT_EQ(record.RecordVersion, version);
        EXPECT_TRUE(record.DeflateEndFn && record.DeflateInitFn && record.DeflateFn);
        if (version == 1) {
            EXPECT_FALSE(handle.HasSecondGroup());
            EXPECT_TRUE(AllZero(&record.EngineRevision, 24)); // offsets 32 to 55 untouched
        } else {
            EXPECT_TRUE(handle.HasSecondGroup());
            EXPECT_EQ(record.EngineRevision, 2);
            EXPECT_TRUE(record.DeflateInit2Fn && record.Crc32Fn);
            // The checksum of the three bytes abc from a start value of 0 must equal the fixed
            // expected value, showing that the pointer reaches working code.
            EXPECT_EQ(record.Crc32Fn(0, reinterpret_cast<const uint8_t*>("abc"), 3), 0x352441C2u);
        }
    }

    // Two calls: two handles with the same functions, each held once and released once.
    ZipEngineHandle first = ZipEngineHandle::Obtain();
    ZipEngineHandle second = ZipEngineHandle::Obtain();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.Object(), second.Object());
    EXPECT_EQ(first.Record()->DeflateFn, second.Record()->DeflateFn);
    ZipEngineStream stream;
    std::memset(&stream, 0, sizeof stream);
    // Level 6, passed with the stream's own size, must initialise and then end with a result of 0
    // each time.
    EXPECT_EQ(first.Record()->DeflateInitFn(&stream, 6, ZIP_ENGINE_ZLIB_VERSION, sizeof stream), 0);
    EXPECT_EQ(first.Record()->DeflateEndFn(&stream), 0);
    // Assigning empty handles releases both objects before the counts are compared.
    first = ZipEngineHandle();
    second = ZipEngineHandle();
    EXPECT_EQ(Host().Counts().LiveObjects(), before.LiveObjects());
    EXPECT_EQ(Host().Counts().strayReleases, before.strayReleases);
}

} // namespace

// Without any plugins loaded, the registered class still makes records of the chosen version, but
// with no functions filled in and no second group.
TEST(ZipEngineHandle, RecordsCarryTheVersionTheComponentSets) {
    ZipEngineHandle::Register();
    for (int32_t version : {1, ZipEngineHandle::DefaultRecordVersion}) {
        ZipEngineHandle::SetRecordVersion(version);
        ZipEngineHandle handle(HostNew(PLUGIN_CLASS_ZIP_ENGINE_HANDLE, ""));
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle.Record()->RecordVersion, version);
        EXPECT_EQ(handle.Record()->DeflateFn, nullptr);
        EXPECT_FALSE(handle.HasSecondGroup());
    }
    // Resets the process-wide version to the default. Register must then return the same class
    // found by name, and a handle built from an object of another class tests false.
    ZipEngineHandle::SetRecordVersion(ZipEngineHandle::DefaultRecordVersion);
    EXPECT_EQ(ZipEngineHandle::Register(), Host().ClassByName("ZipEngineHandle"));
    // An object of another class is no handle.
    EXPECT_FALSE(ZipEngineHandle(HostNew(PLUGIN_CLASS_MEMORY_BLOCK, "")));
}

// Loading from a folder that does not exist leaves no compression library bound, so Obtain yields
// an empty handle both times it is called.
TEST(ZipEngineHandle, WithoutTheCompressionLibraryThereIsNone) {
    EXPECT_EXIT(
        {
            Host().LoadProgramPlugins(::testing::TempDir() + "no-such-folder");
            EXPECT_FALSE(ZipEngineHandle::Obtain());
            EXPECT_FALSE(ZipEngineHandle::Obtain());
            ExitWithResult();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ZipEngineHandle, CompressionLibraryFillsRecordsByVersion) {
    // Skips when the library file is not readable in the build's binary folder.
    if (access((std::string(BREVANT_BIN_DIR) + "/libTessaly.so").c_str(), R_OK) != 0)
        GTEST_SKIP() << "compression library not built";
    EXPECT_EXIT(
        {
            CheckHandlesFromLibrary();
            ExitWithResult();
        },
        ::testing::ExitedWithCode(0), "");
}
