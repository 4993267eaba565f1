/*
 * Checks how the plugin registers with the test host: its three classes, their description records
 * and member declarations, the order of host services asked for at load, the version answered
 * without an instance, and refusals when the host is too old or lacks a service. kClasses holds
 * counts and interface lists shared by two tests, and Position finds a class in the host's
 * registration list. Most tests just call LoadTessaly; the version and service tests first change
 * the host, then call LoadProgramPlugins.
 */
#include "TessalyFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Expected counts per class; methods include constructors, as the member-table test shows:
// ZStream's 8 are 2 constructors and 6 others.
struct ClassFacts {
    const char* name;
    uint64_t methods, properties, shared;
    // Comma-separated with no spaces, compared as one string.
    const char* interfaces;
};

const ClassFacts kClasses[] = {
    {"ZStream", 8, 2, 2, "IStreamWriter,IStreamReader"},
    {"ZStreamReader", 12, 4, 1, "IBinaryStreamReader,IBlockReader"},
    {"ZStreamWriter", 10, 5, 1, "IBinaryStreamWriter,IBlockWriter"},
};

// Index in the host's class list, or SIZE_MAX for a class that never registered.
size_t Position(const std::string& name) {
    const auto& classes = PluginHost::Instance().Classes();
    auto it = std::find_if(classes.begin(), classes.end(),
                           [&](const auto& c) { return c->name == name; });
    return it == classes.end() ? SIZE_MAX : size_t(it - classes.begin());
}

} // namespace

using RegistrationTest = TessalyTest;

TEST_F(RegistrationTest, RegistersTheThreeClassesInOrderWithTheirDescriptions) {
    LoadTessaly();
    ASSERT_LT(Position("ZStream"), Position("ZStreamReader"));
    ASSERT_LT(Position("ZStreamReader"), Position("ZStreamWriter"));
    // Needed because an unregistered ZStreamWriter would give SIZE_MAX and still pass the ordering
    // check above.
    ASSERT_NE(Position("ZStreamWriter"), SIZE_MAX);

    // ZStream's description is the reference: all three must share its constructor, destructor and
    // data offset.
    const PluginClassDescription* first = Host().ClassByName("ZStream")->description;
    for (const ClassFacts& facts : kClasses) {
        SCOPED_TRACE(facts.name);
        const PluginClassDescription* d = Host().ClassByName(facts.name)->description;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->revision, 13);
        EXPECT_STREQ(d->name, facts.name);
        EXPECT_EQ(d->parentName, nullptr);
        EXPECT_EQ(d->dataSize, 88u);
        EXPECT_EQ(d->dataOffset, first->dataOffset);
        EXPECT_EQ(d->flags & PLUGIN_CLASS_FLAG_CONSOLE_SAFE, PLUGIN_CLASS_FLAG_CONSOLE_SAFE);
        EXPECT_EQ(d->constructor, first->constructor);
        EXPECT_EQ(d->destructor, first->destructor);
        EXPECT_EQ(d->methodCount, facts.methods);
        EXPECT_EQ(d->propertyCount, facts.properties);
        EXPECT_EQ(d->sharedMethodCount, facts.shared);
        EXPECT_STREQ(d->interfaces, facts.interfaces);
        // Every instance method is console-safe and leaves function2 null.
        for (uint64_t i = 0; i < d->methodCount; i++) {
            EXPECT_EQ(d->methods[i].flags, PLUGIN_MEMBER_FLAG_CONSOLE_SAFE);
            EXPECT_EQ(d->methods[i].function2, nullptr);
        }
        for (uint64_t i = 0; i < d->sharedMethodCount; i++)
            EXPECT_EQ(d->sharedMethods[i].flags, PLUGIN_MEMBER_FLAG_CONSOLE_SAFE);
        for (uint64_t i = 0; i < d->propertyCount; i++) {
            EXPECT_EQ(d->properties[i].flags, PLUGIN_MEMBER_FLAG_CONSOLE_SAFE);
            EXPECT_EQ(d->properties[i].group, nullptr);
        }
        // The host found every entry's declaration well-formed.
        const HostClassRecord* record = Host().ClassByName(facts.name);
        EXPECT_EQ(record->methods.size(), facts.methods);
        EXPECT_EQ(record->properties.size(), facts.properties);
        EXPECT_EQ(record->sharedMethods.size(), facts.shared);
    }
    // Only the buffer is writable.
    const HostClassRecord* writer = Host().ClassByName("ZStreamWriter");
    for (const HostProperty& p : writer->properties)
        EXPECT_EQ(p.setter != nullptr, p.name == "Buffer") << p.name;
}

TEST_F(RegistrationTest, MemberTablesListEveryMemberInOrder) {
    LoadTessaly();
    struct Tables {
        const char* name;
        std::vector<std::string> methods, properties, shared;
    };
    const Tables expected[] = {
        {"ZStream",
         {"Constructor(f: FileLocation, write: Boolean)",
          "Constructor(write: Boolean, writer: IStreamWriter, reader: IStreamReader)",
          "Write(data: Text)", "Read(count: Integer) -> Text", "Close()",
          "Seek(offset: Integer, relative: Boolean)", "LastError() -> Integer", "EOF() -> Boolean"},
         {"ErrorValue: Integer", "Position: Integer"},
         {"GetZipEngineHandle() -> ZipEngineHandle", "PluginVersion() -> Single"}},
        {"ZStreamReader",
         {"Constructor(src: FileLocation)", "Constructor(reader: IBinaryStreamReader)",
          "Constructor(src: FileLocation, buffer: MemoryBlock)",
          "Constructor(reader: IBinaryStreamReader, buffer: MemoryBlock)",
          "Read(count: Integer) -> Text", "Close()", "Seek(offset: Integer, relative: Boolean)",
          "LastError() -> Integer", "EOF() -> Boolean", "ReadBlock() -> Integer",
          "Bind(writer: IBlockWriter)", "ProcessBoundBlock()"},
         {"Position: Integer", "Buffer: MemoryBlock", "CompressedBytesRead: Integer",
          "CompressedBytesProcessed: Integer"},
         {"PluginVersion() -> Single"}},
        {"ZStreamWriter",
         {"Constructor(dst: FileLocation)", "Constructor(writer: IBinaryStreamWriter)",
          "Constructor(dst: FileLocation, buffer: MemoryBlock)",
          "Constructor(writer: IBinaryStreamWriter, buffer: MemoryBlock)",
          "Constructor(writer: ByteStream, includeGZHeader: Boolean)", "Write(data: Text)",
          "Close()", "Seek(offset: Integer, relative: Boolean)", "LastError() -> Integer",
          "WriteBlock(count: Integer)"},
         {"Position: Integer", "Buffer: MemoryBlock", "CRC: UInt32", "CompressedSize: Integer",
          "UncompressedSize: Integer"},
         {"PluginVersion() -> Single"}},
    };
    // Collects each entry's declaration text in table order, so vector equality checks content and
    // order at once.
    auto declarations = [](const PluginMethodEntry* entries, uint64_t count) {
        std::vector<std::string> texts;
        for (uint64_t i = 0; i < count; i++)
            texts.emplace_back(entries[i].declaration);
        return texts;
    };
    for (const Tables& t : expected) {
        SCOPED_TRACE(t.name);
        const PluginClassDescription* d = Host().ClassByName(t.name)->description;
        EXPECT_EQ(declarations(d->methods, d->methodCount), t.methods);
        EXPECT_EQ(declarations(d->sharedMethods, d->sharedMethodCount), t.shared);
        std::vector<std::string> properties;
        for (uint64_t i = 0; i < d->propertyCount; i++)
            properties.push_back(std::string(d->properties[i].name) + ": " + d->properties[i].type);
        EXPECT_EQ(properties, t.properties);
    }
}

TEST_F(RegistrationTest, StatesRevision13FirstThenAsksVersionAndTheCoreServices) {
    LoadTessaly();
    const std::vector<std::string>& log = Host().ServiceLog();
    // Only the start of the log is fixed: the version registration comes first, its value logged
    // as a separate "=13" entry, then the host version query and the string and object services.
    const std::vector<std::string> expected = {"HostRegisterPluginVersion",
                                               "HostRegisterPluginVersion=13",
                                               "HostVersion",
                                               "HostBuildString",
                                               "HostReleaseString",
                                               "HostReleaseObject",
                                               "HostRetainObject"};
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + expected.size()), expected);
    EXPECT_EQ(Host().PluginRevision(), 13);
}

TEST_F(RegistrationTest, PluginVersionAnswersWithoutAnInstanceOnEveryClass) {
    LoadTessaly();
    for (const ClassFacts& facts : kClasses)
        EXPECT_FLOAT_EQ(HostCallShared<float>(facts.name, PLUGIN_DECL_PLUGIN_VERSION), 16.22f)
            << facts.name;
    // Loading also binds the zip engine.
    EXPECT_TRUE(Host().IsZipEngineBound());
}

struct VersionCase {
    const char* name;
    double version;
    bool registers;
};

class HostVersionTest : public TessalyTest, public ::testing::WithParamInterface<VersionCase> {};

// 5.5 exactly registers while 5.4999 does not, so the threshold is inclusive; without registration
// the zip engine stays unbound.
TEST_P(HostVersionTest, RegistersFromVersion5Point5On) {
    Host().SetVersion(GetParam().version);
    Host().LoadProgramPlugins(TESSALY_DIR);
    EXPECT_EQ(Host().ClassByName("ZStream") != nullptr, GetParam().registers);
    EXPECT_EQ(Host().ClassByName("ZStreamWriter") != nullptr, GetParam().registers);
    EXPECT_EQ(Host().IsZipEngineBound(), GetParam().registers);
    if (!GetParam().registers) {
        // Below the threshold no service past the version is even asked for.
        EXPECT_EQ(Host().ServiceLog().back(), "HostVersion");
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, HostVersionTest,
                         ::testing::Values(VersionCase{"Exactly5_5", 5.5, true},
                                           VersionCase{"Newer", 6.0, true},
                                           VersionCase{"Just5_4999", 5.4999, false},
                                           VersionCase{"Zero", 0.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class MissingServiceTest : public TessalyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingServiceTest, AHostWithoutARequiredServiceGetsNoClasses) {
    // Hiding any single service leaves the plugin with no class registered and no zip engine
    // handle.
    Host().HideService(GetParam());
    Host().LoadProgramPlugins(TESSALY_DIR);
    EXPECT_EQ(Host().ClassByName("ZStream"), nullptr);
    EXPECT_EQ(Host().ClassByName("ZStreamReader"), nullptr);
    EXPECT_FALSE(Host().IsZipEngineBound());
    EXPECT_FALSE(Host().GetZipEngineHandle());
}

// The six distinct services of the load log, plus class registration.
INSTANTIATE_TEST_SUITE_P(Services, MissingServiceTest,
                         ::testing::Values(HOST_SERVICE_REGISTER_PLUGIN_VERSION,
                                           HOST_SERVICE_VERSION, HOST_SERVICE_BUILD_STRING,
                                           HOST_SERVICE_RELEASE_STRING, HOST_SERVICE_RELEASE_OBJECT,
                                           HOST_SERVICE_RETAIN_OBJECT, HOST_SERVICE_REGISTER_CLASS),
                         [](const auto& info) { return std::string(info.param); });
