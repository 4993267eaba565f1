#pragma once

#include "platform/host/HostSignature.h"
#include "platform/host/PluginSdk.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The host's own record of a class, built once at registration. Plug-in classes keep the address
// of the description they were registered from; built-in classes have none.

struct HostMember {
    std::string declaration;
    std::string key; // HostSignature::Key()
    HostSignature signature;
    HostFunction function = nullptr;
};

struct HostProperty {
    std::string name;
    std::string type;
    HostFunction getter = nullptr;
    HostFunction setter = nullptr;
};

struct HostClassRecord {
    std::string name;
    HostClassRecord* parent = nullptr;
    uint64_t dataSize = 0;
    uint64_t dataOffset = 0;
    PluginConstructorFn constructor = nullptr;
    PluginDestructorFn destructor = nullptr;
    std::vector<HostMember> methods;
    std::vector<HostProperty> properties;
    std::vector<HostMember> sharedMethods;
    std::vector<std::string> interfaces;
    uint32_t flags = 0;
    PluginClassDescription* description = nullptr;

    // Lookups search the parents too, nearest class first.
    const HostMember* FindMethod(std::string_view declaration) const;
    const HostMember* FindSharedMethod(std::string_view declaration) const;
    const HostProperty* FindProperty(std::string_view propertyName) const;
    // True for the class's own name, a parent's name or an interface of either.
    bool Implements(std::string_view typeName) const;
    bool IsA(const HostClassRecord* other) const;
    uint64_t InstanceSize() const { return dataOffset + dataSize; }
};

// Every instance starts with this header; its class's instance data follows at dataOffset.
struct HostObjectRecord {
    int64_t holds;
    HostClassRecord* cls;
};

struct HostStringRecord {
    int64_t holds;
    std::string bytes;
};

// Reads one member table of a description into host members; entries without a function or with
// a declaration that does not parse are skipped.
std::vector<HostMember> HostReadMembers(const PluginMethodEntry* entries, uint64_t count);
std::vector<HostProperty> HostReadProperties(const PluginPropertyEntry* entries, uint64_t count);
HostMember HostMakeMember(std::string_view declaration, HostFunction function);
