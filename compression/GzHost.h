#pragma once

// The few host calls the gz-file layer makes for streams on caller-supplied objects. The layer
// sees host strings and objects only through these, so it does not care how the library found
// the host's services.

#include "platform/host/PluginSdk.h"

#include <cstddef>
#include <cstdint>

namespace gzhost {

using Object = HostObject;
using String = HostString;

// The object's Write, Read and LastError methods, called with the object first.
using WriteMethod = void (*)(Object self, String data);
using ReadMethod = String (*)(Object self, int64_t count);
using LastErrorMethod = int64_t (*)(Object self);

// A new host string holding a copy of the bytes, with one hold for the caller.
String BuildString(const void* bytes, size_t count);
// Drops one hold; null is accepted.
void ReleaseString(String text);
// The string's bytes and length; false when the host cannot tell.
bool StringBytes(String text, const char** bytes, size_t* length);
// The object's Read and LastError methods, or null when it has none.
ReadMethod FindRead(Object reader);
LastErrorMethod FindLastError(Object reader);

} // namespace gzhost
