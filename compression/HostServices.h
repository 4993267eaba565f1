#pragma once

// The host services the library uses, fetched by name through the resolver the host handed to
// the entry. The four core services are fetched once by the entry; every other service is
// fetched on its first use and kept, and an empty answer is asked for again next time.

#include "platform/host/PluginSdk.h"

#include <cstdint>
#include <string>

namespace host {

// Kept by the entry.
extern HostResolveFn resolver;
extern HostBuildStringFn BuildString;
extern HostReleaseStringFn ReleaseString;
extern HostReleaseObjectFn ReleaseObject;
extern HostRetainObjectFn RetainObject;

// Fetches the four core services; false when the host lacks one of them.
bool FetchCoreServices();

// Services fetched on first use. Each answers an empty value when the host lacks the service.
HostFunction ObjectMethod(HostObject object, const char* declaration);
HostString GetStringProperty(HostObject object, const char* name);
bool GetBooleanProperty(HostObject object, const char* name);
int64_t GetIntegerProperty(HostObject object, const char* name);
HostClassRef ClassByName(const char* name);
HostObject NewInstance(HostClassRef cls);
void* GetPluginData(HostObject instance, HostClassRef cls);

// The bytes of a host text and their count; false for none or when the host cannot tell.
bool StringBytes(HostString text, const char** bytes, size_t* length);
// A host text's bytes as a string; empty for none.
std::string StringValue(HostString text);
// An empty host text, with one hold for the caller.
HostString EmptyString();

} // namespace host
