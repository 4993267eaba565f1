/*
 * Holds the host's services as function pointers fetched by name through the resolver, and wraps
 * each one in a call that answers an empty value when the service or its object is missing. The
 * four core pointers are filled together by FetchCoreServices and then called directly. The rest
 * sit in file-local caches that Service fills on first use, so a missing service is asked for
 * again on every later call. The gz-file layer's functions at the end forward to these wrappers,
 * so both layers share one set of cached pointers.
 */
#include "compression/HostServices.h"

#include "compression/GzHost.h"

namespace host {

// Set by PluginMain before anything here runs; while it is null, Service leaves every cache empty.
HostResolveFn resolver = nullptr;
HostBuildStringFn BuildString = nullptr;
HostReleaseStringFn ReleaseString = nullptr;
HostReleaseObjectFn ReleaseObject = nullptr;
HostRetainObjectFn RetainObject = nullptr;

namespace {

// Returns the cached service, asking the resolver while the cache is empty.
template <typename Fn> Fn Service(Fn& cache, const char* name) {
    // Only an empty cache triggers a lookup, so a null answer is not remembered and the service is
    // asked for again on the next call.
    if (!cache && resolver)
        cache = reinterpret_cast<Fn>(resolver(name));
    return cache;
}

HostObjectMethodFn objectMethod = nullptr;
HostGlobalMethodFn globalMethod = nullptr;
HostStringBytesFn stringBytes = nullptr;
HostGetStringPropertyFn stringProperty = nullptr;
HostGetBooleanPropertyFn booleanProperty = nullptr;
HostGetIntegerPropertyFn integerProperty = nullptr;
HostClassByNameFn classByName = nullptr;
HostNewInstanceFn newInstance = nullptr;
HostGetPluginDataFn pluginData = nullptr;

using ByteLengthFn = int64_t (*)(HostString value);
ByteLengthFn byteLength = nullptr;

} // namespace

bool FetchCoreServices() {
    // All four are looked up each time, replacing earlier values; PluginEntry registers no class
    // unless all four came back, and later code calls them without null checks.
    BuildString = reinterpret_cast<HostBuildStringFn>(resolver(HOST_SERVICE_BUILD_STRING));
    ReleaseString = reinterpret_cast<HostReleaseStringFn>(resolver(HOST_SERVICE_RELEASE_STRING));
    ReleaseObject = reinterpret_cast<HostReleaseObjectFn>(resolver(HOST_SERVICE_RELEASE_OBJECT));
    RetainObject = reinterpret_cast<HostRetainObjectFn>(resolver(HOST_SERVICE_RETAIN_OBJECT));
    return BuildString && ReleaseString && ReleaseObject && RetainObject;
}

HostFunction ObjectMethod(HostObject object, const char* declaration) {
    auto fn = Service(objectMethod, HOST_SERVICE_OBJECT_METHOD);
    return fn && object ? fn(object, declaration) : nullptr;
}

HostString GetStringProperty(HostObject object, const char* name) {
    auto fn = Service(stringProperty, HOST_SERVICE_GET_STRING_PROPERTY);
    return fn && object ? fn(object, name) : nullptr;
}

bool GetBooleanProperty(HostObject object, const char* name) {
    auto fn = Service(booleanProperty, HOST_SERVICE_GET_BOOLEAN_PROPERTY);
    return fn && object ? fn(object, name) : false;
}

int64_t GetIntegerProperty(HostObject object, const char* name) {
    auto fn = Service(integerProperty, HOST_SERVICE_GET_INTEGER_PROPERTY);
    return fn && object ? fn(object, name) : 0;
}

HostClassRef ClassByName(const char* name) {
    auto fn = Service(classByName, HOST_SERVICE_CLASS_BY_NAME);
    return fn ? fn(name) : nullptr;
}

HostObject NewInstance(HostClassRef cls) {
    auto fn = Service(newInstance, HOST_SERVICE_NEW_INSTANCE);
    return fn && cls ? fn(cls) : nullptr;
}

void* GetPluginData(HostObject instance, HostClassRef cls) {
    auto fn = Service(pluginData, HOST_SERVICE_GET_PLUGIN_DATA);
    return fn && instance ? fn(instance, cls) : nullptr;
}

bool StringBytes(HostString text, const char** bytes, size_t* length) {
    *bytes = nullptr;
    *length = 0;
    // Both outputs were cleared above, so a false answer never leaves stale values behind.
    if (!text)
        return false;
    auto addressOf = Service(stringBytes, HOST_SERVICE_STRING_BYTES);
    // The length function comes from the global-method service rather than a named service, and is
    // cached in byteLength once found; both it and the address service must exist.
    if (!byteLength) {
        auto global = Service(globalMethod, HOST_SERVICE_GLOBAL_METHOD);
        if (global)
            byteLength = reinterpret_cast<ByteLengthFn>(global(PLUGIN_DECL_BYTE_LENGTH));
    }
    if (!addressOf || !byteLength)
        return false;
    // A non-positive length or a null address still answers true, with length 0; for example, a
    // length of 5 with a null address gives 0 bytes.
    int64_t n = byteLength(text);
    *bytes = static_cast<const char*>(addressOf(text));
    *length = n > 0 && *bytes ? static_cast<size_t>(n) : 0;
    return true;
}

std::string StringValue(HostString text) {
    const char* bytes = nullptr;
    size_t length = 0;
    // A failed lookup and a zero-length text both give the same empty string.
    if (!StringBytes(text, &bytes, &length) || length == 0)
        return {};
    return std::string(bytes, length);
}

HostString EmptyString() {
    return BuildString("", 0);
}

} // namespace host

// The gz-file layer's view of the same services.
namespace gzhost {

String BuildString(const void* bytes, size_t count) {
    // The byte count is narrowed to the host's signed 64-bit length.
    return host::BuildString(bytes, static_cast<int64_t>(count));
}

void ReleaseString(String text) {
    host::ReleaseString(text);
}

bool StringBytes(String text, const char** bytes, size_t* length) {
    return host::StringBytes(text, bytes, length);
}

ReadMethod FindRead(Object reader) {
    return reinterpret_cast<ReadMethod>(host::ObjectMethod(reader, PLUGIN_DECL_READ));
}

LastErrorMethod FindLastError(Object reader) {
    return reinterpret_cast<LastErrorMethod>(host::ObjectMethod(reader, PLUGIN_DECL_LAST_ERROR));
}

} // namespace gzhost
