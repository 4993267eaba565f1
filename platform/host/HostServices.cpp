/*
 * Implements the C entry points plug-ins reach through the resolver. Each wrapper answers a null
 * name pointer with a neutral result (null, false or 0) before forwarding to PluginHost. The table
 * pairs each service name with its function address cast to the generic HostFunction. A plug-in
 * asks HostResolveService for a name, PluginHost::Resolve logs it and applies the hidden list, and
 * HostServiceByName finds it in the table.
 */
#include "platform/host/HostServices.h"

#include "platform/host/PluginHost.h"

#include <cstring>

namespace {

PluginHost& Host() {
    return PluginHost::Instance();
}

void RegisterPluginVersion(int32_t revision) {
    Host().RegisterPluginVersion(revision);
}

double Version() {
    return Host().Version();
}

void RegisterClass(PluginClassDescription* description) {
    Host().RegisterClass(description);
}

void* ClassData(HostObject instance, const PluginClassDescription* description) {
    return description ? HostClassDataOf(instance, description) : nullptr;
}

HostString BuildString(const void* bytes, int64_t byteCount) {
    // The host may refuse a byte count here, answering null as it does when allocation fails.
    if (Host().RefusesServiceString(byteCount))
        return nullptr;
    return Host().BuildString(bytes, byteCount);
}

void ReleaseString(HostString text) {
    Host().ReleaseString(text);
}

const void* StringBytes(HostString text) {
    // Points into the text's own storage, so it stays usable only while the text is held; an
    // unknown text gives the null data of an empty view.
    return text ? Host().StringView(text).data() : nullptr;
}

void RetainObject(HostObject object) {
    Host().RetainObject(object);
}

void ReleaseObject(HostObject object) {
    Host().ReleaseObject(object);
}

HostFunction ObjectMethod(HostObject object, const char* declaration) {
    return declaration ? Host().ObjectMethod(object, declaration) : nullptr;
}

HostFunction GlobalMethod(const char* declaration) {
    return declaration ? Host().GlobalMethod(declaration) : nullptr;
}

HostString GetStringProperty(HostObject object, const char* name) {
    return name ? Host().GetStringProperty(object, name) : nullptr;
}

bool GetBooleanProperty(HostObject object, const char* name) {
    return name && Host().GetBooleanProperty(object, name);
}

int64_t GetIntegerProperty(HostObject object, const char* name) {
    return name ? Host().GetIntegerProperty(object, name) : 0;
}

HostClassRef ClassByName(const char* name) {
    return name ? Host().ClassByName(name) : nullptr;
}

HostObject NewInstance(HostClassRef cls) {
    return Host().NewInstance(cls);
}

void* GetPluginData(HostObject instance, HostClassRef cls) {
    return Host().PluginData(instance, cls);
}

template <typename F> HostFunction AsService(F function) {
    // The explicit template argument is the service's declared pointer type, so &function must
    // convert to it and a wrapper with the wrong signature fails to compile before the cast erases
    // the type.
    return reinterpret_cast<HostFunction>(function);
}

struct Service {
    const char* name;
    HostFunction function;
};

// Names are compared exactly, case included, in table order; the resolver lists itself too.
const Service services[] = {
    {HOST_SERVICE_RESOLVE, AsService<HostResolveFn>(&HostResolveService)},
    {HOST_SERVICE_REGISTER_PLUGIN_VERSION,
     AsService<HostRegisterPluginVersionFn>(&RegisterPluginVersion)},
    {HOST_SERVICE_VERSION, AsService<HostVersionFn>(&Version)},
    {HOST_SERVICE_REGISTER_CLASS, AsService<HostRegisterClassFn>(&RegisterClass)},
    {HOST_SERVICE_CLASS_DATA, AsService<HostClassDataFn>(&ClassData)},
    {HOST_SERVICE_BUILD_STRING, AsService<HostBuildStringFn>(&BuildString)},
    {HOST_SERVICE_RELEASE_STRING, AsService<HostReleaseStringFn>(&ReleaseString)},
    {HOST_SERVICE_STRING_BYTES, AsService<HostStringBytesFn>(&StringBytes)},
    {HOST_SERVICE_RETAIN_OBJECT, AsService<HostRetainObjectFn>(&RetainObject)},
    {HOST_SERVICE_RELEASE_OBJECT, AsService<HostReleaseObjectFn>(&ReleaseObject)},
    {HOST_SERVICE_OBJECT_METHOD, AsService<HostObjectMethodFn>(&ObjectMethod)},
    {HOST_SERVICE_GLOBAL_METHOD, AsService<HostGlobalMethodFn>(&GlobalMethod)},
    {HOST_SERVICE_GET_STRING_PROPERTY, AsService<HostGetStringPropertyFn>(&GetStringProperty)},
    {HOST_SERVICE_GET_BOOLEAN_PROPERTY, AsService<HostGetBooleanPropertyFn>(&GetBooleanProperty)},
    {HOST_SERVICE_GET_INTEGER_PROPERTY, AsService<HostGetIntegerPropertyFn>(&GetIntegerProperty)},
    {HOST_SERVICE_CLASS_BY_NAME, AsService<HostClassByNameFn>(&ClassByName)},
    {HOST_SERVICE_NEW_INSTANCE, AsService<HostNewInstanceFn>(&NewInstance)},
    {HOST_SERVICE_GET_PLUGIN_DATA, AsService<HostGetPluginDataFn>(&GetPluginData)},
};

} // namespace

HostFunction HostResolveService(const char* serviceName) {
    return serviceName ? Host().Resolve(serviceName) : nullptr;
}

HostFunction HostServiceByName(std::string_view serviceName) {
    for (const Service& service : services) {
        // string_view compares contents, not pointers.
        if (serviceName == service.name)
            return service.function;
    }
    return nullptr;
}
