// Registration of the real compression library, loaded by dlopen as the program loads it. Each
// case loads it in a child process, so every case meets a host that has not seen it before.

#include "platform/host/HostCall.h"
#include "platform/host/PluginHost.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

PluginHost& Host() {
    return PluginHost::Instance();
}

// Checks the compression library in the build's binary folder; access with R_OK answers 0 only
// when the file is there and readable, so a build without the library skips both cases instead of
// failing them.
bool LibraryBuilt() {
    return access((std::string(BREVANT_BIN_DIR) + "/" + PluginHost::CompressionLibraryFile).c_str(),
                  R_OK) == 0;
}

// Loads the library with the host at this version; answers where the load's log begins.
size_t LoadAtVersion(double version) {
    Host().SetVersion(version);
    // Taken before the load so the checks read only entries this load adds: with 4 entries already
    // logged, logStart is 4 and the load's first entry is log[4].
    const size_t logStart = Host().ServiceLog().size();
    Host().LoadProgramPlugins(BREVANT_BIN_DIR);
    return logStart;
}

// Failures recorded inside the child process of EXPECT_EXIT do not reach the parent, so they are
// turned into the exit code, which the parent checks against 0.
void ExitWithResult() {
    std::exit(::testing::Test::HasFailure() ? 1 : 0);
}

// One row per class the library should register: its name, its comma-separated interface list and
// the counts of methods, properties and shared methods its description declares.
struct Expected {
    const char* name;
    const char* interfaces;
    uint64_t methods, properties, shared;
};

// The order matters: these rows are compared in turn with the last three classes the host
// registered.
const Expected streamClasses[] = {
    {"ZStream", "IStreamWriter,IStreamReader", 8, 2, 2},
    {"ZStreamReader", "IBinaryStreamReader,IBlockReader", 12, 4, 1},
    {"ZStreamWriter", "IBinaryStreamWriter,IBlockWriter", 10, 5, 1},
};

void CheckRegistered() {
    const size_t logStart = LoadAtVersion(5.5);
    const auto& log = Host().ServiceLog();
    ASSERT_GE(log.size(), logStart + 2);
    EXPECT_EQ(log[logStart], HOST_SERVICE_REGISTER_PLUGIN_VERSION);
    EXPECT_EQ(log[logStart + 1], "HostRegisterPluginVersion=13");

    const auto& classes = Host().Classes();
    ASSERT_GE(classes.size(), 3u);
    // The library's classes are taken as the last three registered: with 5 classes, first is 2 and
    // classes 2, 3 and 4 are checked against rows 0, 1 and 2; the assertion above keeps this from
    // underflowing.
    const size_t first = classes.size() - 3;
    for (size_t i = 0; i < 3; ++i) {
        const Expected& expected = streamClasses[i];
        const HostClassRecord& cls = *classes[first + i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(cls.name, expected.name);
        ASSERT_NE(cls.description, nullptr);
        const PluginClassDescription& d = *cls.description;
        EXPECT_EQ(d.revision, 13);
        EXPECT_EQ(d.parentName, nullptr);
        EXPECT_EQ(d.dataSize, 88u);
        EXPECT_EQ(d.flags & PLUGIN_CLASS_FLAG_CONSOLE_SAFE, PLUGIN_CLASS_FLAG_CONSOLE_SAFE);
        EXPECT_STREQ(d.interfaces, expected.interfaces);
        EXPECT_EQ(d.methodCount, expected.methods);
        EXPECT_EQ(d.propertyCount, expected.properties);
        EXPECT_EQ(d.sharedMethodCount, expected.shared);
        // Every declaration was understood, and all three share one data offset.
        EXPECT_EQ(cls.methods.size(), expected.methods);
        EXPECT_EQ(cls.properties.size(), expected.properties);
        EXPECT_EQ(cls.sharedMethods.size(), expected.shared);
        // Each class's offset is compared with the first class's offset, so all three must equal
        // it.
        EXPECT_EQ(d.dataOffset, classes[first]->description->dataOffset);
        EXPECT_NE(d.dataOffset, 0u);
        EXPECT_FLOAT_EQ(HostCallShared<float>(expected.name, PLUGIN_DECL_PLUGIN_VERSION), 16.22f);
    }
    EXPECT_TRUE(Host().IsZipEngineBound());
}

void CheckNothingRegistered() {
    // Counted before the load, so an unchanged count afterwards shows this load added no class.
    const size_t classes = Host().Classes().size();
    const size_t logStart = LoadAtVersion(5.4999);
    const auto& log = Host().ServiceLog();
    ASSERT_GE(log.size(), logStart + 2);
    // The library still reports its revision to the host at 5.4999; only its classes are absent.
    EXPECT_EQ(log[logStart + 1], "HostRegisterPluginVersion=13");
    EXPECT_EQ(Host().Classes().size(), classes);
    EXPECT_EQ(Host().ClassByName("ZStream"), nullptr);
    EXPECT_FALSE(Host().IsZipEngineBound());
    EXPECT_FALSE(Host().GetZipEngineHandle());
}

} // namespace

TEST(PluginHostTessaly, HostAtVersion5_5GetsTheThreeClassesInOrder) {
    if (!LibraryBuilt())
        GTEST_SKIP() << "compression library not built";
    // Run in a child process, so the singleton host has not loaded the library before; the empty
    // pattern accepts any error output, and only the exit code decides the result.
    EXPECT_EXIT(
        {
            CheckRegistered();
            ExitWithResult();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PluginHostTessaly, HostBelowVersion5_5GetsNothing) {
    if (!LibraryBuilt())
        GTEST_SKIP() << "compression library not built";
    EXPECT_EXIT(
        {
            CheckNothingRegistered();
            ExitWithResult();
        },
        ::testing::ExitedWithCode(0), "");
}
