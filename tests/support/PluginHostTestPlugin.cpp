/*
 * Registers three plug-in classes through the host's resolver. One shared TestPluginState counts
 * Counter's constructor and destructor runs and keeps the registered descriptions, which tests
 * read through TestPlugin. Every callback finds its object's CounterData through the Counter
 * description stored here, so TestPluginMain must have run first.
 */
#include "PluginHostTestPlugin.h"

#include <cstring>

namespace {

TestPluginState state;
HostBuildStringFn buildString = nullptr;

CounterData* Data(HostObject self) {
    return static_cast<CounterData*>(HostClassDataOf(self, state.counter));
}

void CounterConstructor(HostObject self) {
    ++state.constructorRuns;
    Data(self)->constructed = 1;
}

void CounterDestructor(HostObject self) {
    ++state.destructorRuns;
}

void CounterStart(HostObject self, int64_t start) {
    Data(self)->value = start;
}

int64_t CounterAdd(HostObject self, int64_t amount) {
    // Stores and answers the sum: a value of 3 plus 4 becomes 7.
    return Data(self)->value += amount;
}

int64_t CounterValue(HostObject self) {
    return Data(self)->value;
}

void CounterSetValue(HostObject self, int64_t value) {
    Data(self)->value = value;
}

HostString CounterName(HostObject self) {
    // 7 is the length of "Counter". buildString is set only after the version check passes.
    return buildString("Counter", 7);
}

int64_t Twice(int64_t x) {
    return 2 * x;
}

PluginClassDescription Describe(const char* name, const char* parent, uint64_t dataSize) {
    PluginClassDescription description;
    // Zeroing first leaves every field not set below at null or 0.
    std::memset(&description, 0, sizeof description);
    description.revision = PLUGIN_CLASS_DESCRIPTION_REVISION;
    description.name = name;
    description.parentName = parent;
    description.dataSize = dataSize;
    return description;
}

} // namespace

TestPluginState& TestPlugin() {
    return state;
}

void TestPluginMain(HostResolveFn resolver) {
    auto registerVersion = reinterpret_cast<HostRegisterPluginVersionFn>(
        resolver(HOST_SERVICE_REGISTER_PLUGIN_VERSION));
    registerVersion(PLUGIN_INTERFACE_REVISION);
    auto version = reinterpret_cast<HostVersionFn>(resolver(HOST_SERVICE_VERSION));
    // The interface revision is registered even for a host without a version service or older than
    // 5.5, but no classes are.
    if (!version || version() < 5.5)
        return;
    buildString = reinterpret_cast<HostBuildStringFn>(resolver(HOST_SERVICE_BUILD_STRING));
    auto registerClass =
        reinterpret_cast<HostRegisterClassFn>(resolver(HOST_SERVICE_REGISTER_CLASS));

    // These tables and descriptions are static, so the addresses handed to registerClass stay
    // valid after this function returns.
    static PluginMethodEntry methods[] = {
        PluginMethod(PluginFunction(&CounterStart), "Constructor(start: Integer)"),
        PluginMethod(PluginFunction(&CounterAdd), "Add(amount: Integer) -> Integer"),
    };
    static PluginPropertyEntry properties[] = {
        PluginProperty("Value", PLUGIN_TYPE_INTEGER, PluginFunction(&CounterValue),
                       PluginFunction(&CounterSetValue)),
        PluginProperty("Name", PLUGIN_TYPE_TEXT, PluginFunction(&CounterName), nullptr),
    };
    static PluginMethodEntry shared[] = {
        PluginMethod(PluginFunction(&Twice), "Twice(x: Integer) -> Integer")};

    static PluginClassDescription counter = Describe("Counter", nullptr, sizeof(CounterData));
    counter.constructor = &CounterConstructor;
    counter.destructor = &CounterDestructor;
    counter.methods = methods;
    counter.methodCount = 2;
    counter.properties = properties;
    counter.propertyCount = 2;
    counter.sharedMethods = shared;
    counter.sharedMethodCount = 1;
    counter.interfaces = "ICounter,IAdder";
    counter.flags |= PLUGIN_CLASS_FLAG_CONSOLE_SAFE;
    // Copied only after Counter is complete, so Twin shares its callbacks, tables, interfaces and
    // flags and differs only in name.
    static PluginClassDescription twin = counter;
    twin.name = "Twin";
    // SubCounter names Counter as parent and asks for 8 data bytes, with no callbacks or tables of
    // its own.
    static PluginClassDescription subCounter = Describe("SubCounter", "Counter", 8);

    // Stored before any registration, so Data can already reach Counter's description.
    state.counter = &counter;
    state.twin = &twin;
    state.subCounter = &subCounter;
    registerClass(&counter);
    registerClass(&twin);
    registerClass(&subCounter);
}
