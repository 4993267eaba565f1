#pragma once

#include "platform/host/PluginSdk.h"

#include <string_view>

// The C functions behind the host services, each forwarding to PluginHost::Instance().

// The resolver handed to every plug-in entry.
HostFunction HostResolveService(const char* serviceName);
// The service of that name, or null for a name the host does not know.
HostFunction HostServiceByName(std::string_view serviceName);
