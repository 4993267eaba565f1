/*
 * Tests the plug-in host through a plug-in compiled into the tests and through the services a
 * plug-in resolves by name. LoadTestPlugin runs that plug-in's main once per process, so every
 * test that needs its classes calls it first, in any order. The host is one shared instance:
 * objects and strings made by other tests stay counted, so tests compare counts taken before and
 * after rather than absolute values. Services are fetched with HostResolveService and cast to
 * their function types, then called directly as a plug-in calls them; HeldObject handles give up
 * their holds when reset or destroyed.
 */
#include "platform/host/HostBuiltins.h"
#include "platform/host/HostCall.h"
#include "platform/host/HostServices.h"
#include "platform/host/PluginHost.h"
#include "platform/system/FileLocation.h"
#include "support/PluginHostTestPlugin.h"

#include <cstddef>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

PluginHost& Host() {
    return PluginHost::Instance();
}

// Runs the test plug-in once per process; answers where its part of the service log begins.
size_t LoadTestPlugin() {
    // The function-local static runs the plug-in's main only on the first call; a second run would
    // try to register Counter again, which the host refuses as a taken name. Later calls answer
    // the same log start.
    static const size_t logStart = [] {
        const size_t start = Host().ServiceLog().size();
        Host().RunPluginMain(&TestPluginMain);
        return start;
    }();
    return logStart;
}

// The cast is unchecked, so F must match the service's real signature; an unknown name resolves to
// null, and a null pointer of type F comes back.
template <typename F> F Service(const char* name) {
    return reinterpret_cast<F>(HostResolveService(name));
}

} // namespace

TEST(PluginHost, RegistrationReadsDescriptionsByLayout) {
    const size_t logStart = LoadTestPlugin();
    const std::vector<std::string>& log = Host().ServiceLog();
    // Three entries at least: the check below reads the first two.
    ASSERT_GE(log.size(), logStart + 3);
    EXPECT_EQ(log[logStart], HOST_SERVICE_REGISTER_PLUGIN_VERSION);
    EXPECT_EQ(log[logStart + 1], "HostRegisterPluginVersion=13");
    EXPECT_EQ(Host().PluginRevision(), 13);

    const TestPluginState& plugin = TestPlugin();
    HostClassRecord* counter = Host().ClassByName("Counter");
    HostClassRecord* twin = Host().ClassByName("Twin");
    HostClassRecord* sub = Host().ClassByName("SubCounter");
    ASSERT_TRUE(counter && twin && sub);

    // The host keeps the description's address and writes one offset into it, the same for
    // classes of one shape; a child's data follows its parent's.
    EXPECT_EQ(counter->description, plugin.counter);
    // A nonzero offset shows the host wrote one into the plug-in's own description.
    EXPECT_NE(plugin.counter->dataOffset, 0u);
    EXPECT_EQ(plugin.counter->dataOffset, plugin.twin->dataOffset);
    EXPECT_EQ(counter->dataOffset, plugin.counter->dataOffset);
    // The child's data begins at or after the end of the parent's: with the parent's data at
    // offset 16 and 24 bytes long, the child's must be at 40 or later.
    EXPECT_GE(plugin.subCounter->dataOffset, plugin.counter->dataOffset + sizeof(CounterData));
    EXPECT_EQ(sub->parent, counter);

    EXPECT_EQ(counter->methods.size(), 2u);
    EXPECT_EQ(counter->properties.size(), 2u);
    EXPECT_EQ(counter->sharedMethods.size(), 1u);
    EXPECT_EQ(counter->flags, PLUGIN_CLASS_FLAG_CONSOLE_SAFE);
    EXPECT_EQ(counter->dataSize, sizeof(CounterData));
    EXPECT_TRUE(counter->Implements("IAdder"));
    EXPECT_TRUE(sub->Implements("ICounter"));
    EXPECT_FALSE(counter->Implements("IStreamReader"));
}

TEST(PluginHost, RefusedDescriptionsLeaveNoClassAndNoOffset) {
    // Needed here because the "name taken" case relies on Counter being registered already.
    LoadTestPlugin();
    struct Case {
        const char* what;
        const char* name;
        const char* parent;
        int32_t revision;
    };
    // Each case breaks one rule of registration; a refusal must answer null, leave the
    // description's dataOffset at 0 and add no class.
    const Case cases[] = {
        {"no name", nullptr, nullptr, 13},
        {"other revision", "Odd", nullptr, 12},
        {"name taken", "Counter", nullptr, 13},
        {"unknown parent", "Orphan", "NoSuchClass", 13},
    };
    for (const Case& c : cases) {
        // Value-initialised, so every field not set below is zero, including dataOffset.
        PluginClassDescription description{};
        description.revision = c.revision;
        description.name = c.name;
        description.parentName = c.parent;
        // A nonzero size, so each refusal comes from the named fault alone.
        description.dataSize = 8;
        const size_t classes = Host().Classes().size();
        EXPECT_EQ(Host().RegisterClass(&description), nullptr) << c.what;
        EXPECT_EQ(description.dataOffset, 0u) << c.what;
        EXPECT_EQ(Host().Classes().size(), classes) << c.what;
    }
}

TEST(PluginHost, InstancesRunConstructorsMembersAndDestructorOnce) {
    LoadTestPlugin();
    // Taken first because other tests in this process also create objects and strings and run the
    // plug-in's constructors.
    const HostCounts before = Host().Counts();
    const int constructed = TestPlugin().constructorRuns;
    const int destroyed = TestPlugin().destructorRuns;
    {
        HeldObject counter = HostNew("Counter", "Constructor(start: Integer)", 40);
        EXPECT_EQ(TestPlugin().constructorRuns, constructed + 1);
        // A new instance starts with one hold, the one its HeldObject owns.
        EXPECT_EQ(Host().Holds(counter.Get()), 1);
        EXPECT_EQ(HostCall<int64_t>(counter.Get(), "Add(amount: Integer) -> Integer", 2), 42);
        EXPECT_EQ(HostGet<int64_t>(counter.Get(), "Value"), 42);
        HostSet(counter.Get(), "Value", 7);
        // Read back under the lower-case name "value", so property names are matched without
        // regard to case.
        EXPECT_EQ(HostGet<int64_t>(counter.Get(), "value"), 7);
        EXPECT_EQ(HostGet<HeldText>(counter.Get(), "Name").Str(), "Counter");
        // Name is read-only: setting it throws instead of writing.
        EXPECT_THROW(HostSet(counter.Get(), "Name", "x"), PluginError);
        // A shared method is called by class name, with no instance.
        EXPECT_EQ(HostCallShared<int64_t>("Counter", "Twice(x: Integer) -> Integer", 21), 42);

        // A child class runs its parent's constructor and reaches the parent's members.
        HeldObject sub = HostNew("SubCounter", "Constructor(start: Integer)", 1);
        EXPECT_EQ(HostCall<int64_t>(sub.Get(), "Add(amount: Integer) -> Integer", 1), 2);
        // The data of a class the object is not an instance of answers null: Counter is not a
        // SubCounter, and Twin has the same offset but is another class.
        EXPECT_NE(Host().PluginData(sub.Get(), Host().ClassByName("Counter")), nullptr);
        EXPECT_EQ(Host().PluginData(counter.Get(), Host().ClassByName("SubCounter")), nullptr);
        EXPECT_EQ(Host().PluginData(counter.Get(), Host().ClassByName("Twin")), nullptr);
    }
    // The block above destroyed both objects, counter and sub, and the plug-in's destructor ran
    // once for each.
    EXPECT_EQ(TestPlugin().destructorRuns, destroyed + 2);
    const HostCounts after = Host().Counts();
    EXPECT_EQ(after.LiveObjects(), before.LiveObjects());
    EXPECT_EQ(after.LiveStrings(), before.LiveStrings());
    EXPECT_EQ(after.strayReleases, before.strayReleases);
}

TEST(PluginHost, CallsWhoseTypesDoNotFitTheDeclarationThrow) {
    LoadTestPlugin();
    HeldObject counter = HostNew("Counter", "Constructor(start: Integer)", 1);
    // A text for an integer parameter, a text asked of an integer result, an undeclared method, a
    // non-constructor declaration given to HostNew and an unknown class all throw PluginError.
    EXPECT_THROW(HostCall<int64_t>(counter.Get(), "Add(amount: Integer) -> Integer", "two"),
                 PluginError);
    EXPECT_THROW(HostCall<HeldText>(counter.Get(), "Add(amount: Integer) -> Integer", 2),
                 PluginError);
    EXPECT_THROW(HostCall<void>(counter.Get(), "Subtract(amount: Integer)", 2), PluginError);
    EXPECT_THROW(HostNew("Counter", "Add(amount: Integer) -> Integer", 2), PluginError);
    EXPECT_THROW(HostNew("NoSuchClass", ""), PluginError);
    // The value is still the start of 1, so none of the refused calls ran Add even in part.
    EXPECT_EQ(HostGet<int64_t>(counter.Get(), "Value"), 1); // nothing ran
}

TEST(PluginHost, ObjectMethodMatchesDeclarationsByNameAndTypes) {
    HeldObject reader = NewHostReaderOver("abc");
    struct Case {
        const char* declaration;
        bool found;
    };
    // Spaces and letter case are ignored and a parameter's name may be left out, but the name, the
    // parameter count and types, and the result type must all fit the declaration.
    const Case cases[] = {
        {"Read(count: Integer) -> Text", true},
        {"  read ( n : integer ) ->text ", true},
        {"Read(Integer) -> Text", true},
        {"Read(count: Integer)", false},
        {"Read(count: Text) -> Text", false},
        {"Read(count: Integer, more: Integer) -> Text", false},
        {"Reed(count: Integer) -> Text", false},
        {"Read count Integer", false},
        {"LastError() -> Integer", true},
        {"Write(data: Text)", false},
    };
    auto objectMethod = Service<HostObjectMethodFn>(HOST_SERVICE_OBJECT_METHOD);
    for (const Case& c : cases)
        EXPECT_EQ(objectMethod(reader.Get(), c.declaration) != nullptr, c.found) << c.declaration;
    // A null object finds no method.
    EXPECT_EQ(objectMethod(nullptr, PLUGIN_DECL_READ), nullptr);
}

TEST(PluginHost, HostObjectsServeWhatPlugInsAskOfThem) {
    const HostCounts before = Host().Counts();
    auto build = Service<HostBuildStringFn>(HOST_SERVICE_BUILD_STRING);
    auto release = Service<HostReleaseStringFn>(HOST_SERVICE_RELEASE_STRING);
    auto bytes = Service<HostStringBytesFn>(HOST_SERVICE_STRING_BYTES);
    auto global = Service<HostGlobalMethodFn>(HOST_SERVICE_GLOBAL_METHOD);
    auto objectMethod = Service<HostObjectMethodFn>(HOST_SERVICE_OBJECT_METHOD);
    auto classByName = Service<HostClassByNameFn>(HOST_SERVICE_CLASS_BY_NAME);
    auto newInstance = Service<HostNewInstanceFn>(HOST_SERVICE_NEW_INSTANCE);
    auto releaseObject = Service<HostReleaseObjectFn>(HOST_SERVICE_RELEASE_OBJECT);
    auto integerProperty = Service<HostGetIntegerPropertyFn>(HOST_SERVICE_GET_INTEGER_PROPERTY);
    // Asserted together so a missing service stops the test before any null function is called.
    ASSERT_TRUE(build && release && bytes && global && objectMethod && classByName && newInstance &&
                releaseObject && integerProperty);

    // Texts keep embedded zero bytes; the byte length comes from the global function.
    auto byteLength = reinterpret_cast<int64_t (*)(HostString)>(global(PLUGIN_DECL_BYTE_LENGTH));
    ASSERT_NE(byteLength, nullptr);
    // The length is passed explicitly; strlen would stop at the zero byte and count 1.
    HostString text = build("a\0b", 3);
    EXPECT_EQ(byteLength(text), 3);
    EXPECT_EQ(std::string(static_cast<const char*>(bytes(text)), 3), std::string("a\0b", 3));
    release(text);
    // A null text answers a byte length of 0.
    EXPECT_EQ(byteLength(nullptr), 0);

    // A memory block made as a plug-in makes it.
    HostObject block = newInstance(classByName(PLUGIN_CLASS_MEMORY_BLOCK));
    auto construct = reinterpret_cast<void (*)(HostObject, int64_t)>(
        objectMethod(block, PLUGIN_DECL_MEMORY_BLOCK_CONSTRUCTOR));
    auto data =
        reinterpret_cast<void* (*)(HostObject)>(objectMethod(block, PLUGIN_DECL_MEMORY_BLOCK_DATA));
    ASSERT_TRUE(construct && data);
    // Made 4096 bytes long; the Size property below reads back the same number.
    construct(block, 4096);
    EXPECT_EQ(integerProperty(block, PLUGIN_PROP_MEMORY_BLOCK_SIZE), 4096);
    ASSERT_NE(data(block), nullptr);
    // The last byte of the block reads as zero after construction.
    EXPECT_EQ(static_cast<unsigned char*>(data(block))[4095], 0);
    // Balances newInstance; the live counts at the end check that no hold was left.
    releaseObject(block);

    // Program-side reader, writer and block writer as a plug-in calls them.
    std::string sink;
    HeldObject writer = NewHostWriterInto(sink);
    auto write = reinterpret_cast<void (*)(HostObject, HostString)>(
        objectMethod(writer.Get(), PLUGIN_DECL_WRITE));
    ASSERT_NE(write, nullptr);
    HostString piece = build("xyz", 3);
    write(writer.Get(), piece);
    write(writer.Get(), piece);
    release(piece);
    // Each write appends the whole piece, so two writes of "xyz" give "xyzxyz".
    EXPECT_EQ(sink, "xyzxyz");

    int64_t reads = 0;
    // The first read answers count bytes of 'r' and the second answers no text, after which the
    // error callback reports -7: read(5) gives 5 bytes with error 0, and the next read(5) gives
    // null with error -7.
    HeldObject reader = NewHostReader(
        [&reads](int64_t count) -> std::optional<std::string> {
            if (++reads > 1)
                return std::nullopt;
            return std::string(size_t(count), 'r');
        },
        [&reads] { return reads > 1 ? int64_t(-7) : int64_t(0); });
    auto read = reinterpret_cast<HostString (*)(HostObject, int64_t)>(
        objectMethod(reader.Get(), PLUGIN_DECL_READ));
    auto lastError = reinterpret_cast<int64_t (*)(HostObject)>(
        objectMethod(reader.Get(), PLUGIN_DECL_LAST_ERROR));
    ASSERT_TRUE(read && lastError);
    HostString got = read(reader.Get(), 5);
    EXPECT_EQ(byteLength(got), 5);
    EXPECT_EQ(lastError(reader.Get()), 0);
    release(got);
    EXPECT_EQ(read(reader.Get(), 5), nullptr);
    EXPECT_EQ(lastError(reader.Get()), -7);

    int64_t blockCount = 0;
    HeldObject blockWriter =
        NewHostBlockWriter([&blockCount](int64_t count) { blockCount = count; });
    auto writeBlock = reinterpret_cast<void (*)(HostObject, int64_t)>(
        objectMethod(blockWriter.Get(), PLUGIN_DECL_WRITE_BLOCK));
    ASSERT_NE(writeBlock, nullptr);
    writeBlock(blockWriter.Get(), 123);
    EXPECT_EQ(blockCount, 123);

    // Reset here so these three objects give up their holds before the counts are compared.
    writer = HeldObject();
    reader = HeldObject();
    blockWriter = HeldObject();
    const HostCounts after = Host().Counts();
    EXPECT_EQ(after.LiveObjects(), before.LiveObjects());
    EXPECT_EQ(after.LiveStrings(), before.LiveStrings());
    EXPECT_EQ(after.strayReleases, before.strayReleases);
}

TEST(PluginHost, FileLocationsGivePathExistenceAndRemoval) {
    const std::string path = ::testing::TempDir() + "plugin-host-file.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    HeldObject location = NewHostFileLocation(path);
    auto stringProperty = Service<HostGetStringPropertyFn>(HOST_SERVICE_GET_STRING_PROPERTY);
    auto booleanProperty = Service<HostGetBooleanPropertyFn>(HOST_SERVICE_GET_BOOLEAN_PROPERTY);
    // Adopt takes over the string the property answered, so it is released with shown.
    HeldText shown = HeldText::Adopt(stringProperty(location.Get(), PLUGIN_PROP_FILE_PATH));
    EXPECT_EQ(shown.Str(), path);
    EXPECT_TRUE(booleanProperty(location.Get(), PLUGIN_PROP_FILE_EXISTS));
    // After the removal the same location reports that the file no longer exists.
    HostCall<void>(location.Get(), PLUGIN_DECL_FILE_REMOVE);
    EXPECT_FALSE(booleanProperty(location.Get(), PLUGIN_PROP_FILE_EXISTS));

    // Properties of the wrong type or name answer the empty value.
    EXPECT_EQ(stringProperty(location.Get(), PLUGIN_PROP_FILE_EXISTS), nullptr);
    EXPECT_FALSE(booleanProperty(location.Get(), "NoSuchProperty"));

    // A file location can also be made by its declared constructor from a path text.
    HeldObject made = HostNew(PLUGIN_CLASS_FILE_LOCATION, "Constructor(path: Text)", path);
    EXPECT_EQ(HostGet<HeldText>(made.Get(), PLUGIN_PROP_FILE_PATH).Str(), path);

    // A removal that fails stays inside the host: plug-ins cannot take exceptions.
    const std::string folder = ::testing::TempDir() + "plugin-host-folder";
    // A folder with a folder inside it, so that removing it fails.
    FileLocation(folder).CreateAsFolder();
    FileLocation(folder).Child("inside").CreateAsFolder();
    HeldObject full = NewHostFileLocation(FileLocation(folder));
    EXPECT_NO_THROW(HostCall<void>(full.Get(), PLUGIN_DECL_FILE_REMOVE));
    // The folder is still there, and the failure was kept inside the call.
    EXPECT_TRUE(booleanProperty(full.Get(), PLUGIN_PROP_FILE_EXISTS));
}

TEST(PluginHost, HoldsAreCountedAndStrayReleasesCaught) {
    const HostCounts before = Host().Counts();
    auto retain = Service<HostRetainObjectFn>(HOST_SERVICE_RETAIN_OBJECT);
    auto release = Service<HostReleaseObjectFn>(HOST_SERVICE_RELEASE_OBJECT);
    auto releaseString = Service<HostReleaseStringFn>(HOST_SERVICE_RELEASE_STRING);

    // Release takes the object out of its HeldObject, leaving its one hold to be released by hand
    // below.
    HostObject block = NewHostMemoryBlock(16).Release();
    retain(block);
    EXPECT_EQ(Host().Holds(block), 2);
    // Null objects and strings are ignored: the hold count and stray-release count checked below
    // do not change.
    retain(nullptr);
    release(nullptr);
    releaseString(nullptr);
    release(block);
    EXPECT_EQ(Host().Holds(block), 1);
    release(block);
    // Once the last hold is released, the host answers -1 for the object.
    EXPECT_EQ(Host().Holds(block), -1);
    EXPECT_EQ(Host().Counts().strayReleases, before.strayReleases);
    release(block); // one release too many is caught, not acted on
    EXPECT_EQ(Host().Counts().strayReleases, before.strayReleases + 1);
    // The object was freed at its last release, so the live count is back where it began.
    EXPECT_EQ(Host().Counts().LiveObjects(), before.LiveObjects());
}

TEST(PluginHost, VersionAndMissingServicesAsConfigured) {
    auto version = Service<HostVersionFn>(HOST_SERVICE_VERSION);
    ASSERT_NE(version, nullptr);
    // The default version is 5.5; the service answers whatever SetVersion set last.
    EXPECT_EQ(version(), 5.5);
    Host().SetVersion(5.4999);
    EXPECT_EQ(version(), 5.4999);
    // Restored so later tests in this process see the default version.
    Host().SetVersion(PluginHost::DefaultVersion);

    EXPECT_EQ(HostResolveService("HostNoSuchService"), nullptr);
    // The resolve service is itself resolvable and answers the very function being called.
    EXPECT_EQ(HostResolveService(HOST_SERVICE_RESOLVE),
              reinterpret_cast<HostFunction>(&HostResolveService));
    // Every service of the contract is there.
    for (const char* name :
         {HOST_SERVICE_REGISTER_PLUGIN_VERSION, HOST_SERVICE_VERSION, HOST_SERVICE_REGISTER_CLASS,
          HOST_SERVICE_CLASS_DATA, HOST_SERVICE_BUILD_STRING, HOST_SERVICE_RELEASE_STRING,
          HOST_SERVICE_STRING_BYTES, HOST_SERVICE_RETAIN_OBJECT, HOST_SERVICE_RELEASE_OBJECT,
          HOST_SERVICE_OBJECT_METHOD, HOST_SERVICE_GLOBAL_METHOD, HOST_SERVICE_GET_STRING_PROPERTY,
          HOST_SERVICE_GET_BOOLEAN_PROPERTY, HOST_SERVICE_GET_INTEGER_PROPERTY,
          HOST_SERVICE_CLASS_BY_NAME, HOST_SERVICE_NEW_INSTANCE, HOST_SERVICE_GET_PLUGIN_DATA})
        EXPECT_NE(HostResolveService(name), nullptr) << name;
}

TEST(PluginHost, MissingLibraryLeavesTheProgramCallUnbound) {
    // A folder that does not exist gives a load error and leaves the zip engine unbound.
    Host().LoadProgramPlugins(::testing::TempDir() + "no-such-folder");
    EXPECT_FALSE(Host().LastLoadError().empty());
    EXPECT_FALSE(Host().IsZipEngineBound());
    EXPECT_FALSE(Host().GetZipEngineHandle());
    // A file that is not a library does not load.
    EXPECT_FALSE(Host().LoadLibrary(std::string(BREVANT_SOURCE_DIR) + "/CMakeLists.txt"));
}
