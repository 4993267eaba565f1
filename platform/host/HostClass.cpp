/*
 * Looks members up in class records by the case-folded key of a declaration, walking from a class
 * to its parents, and turns the method and property tables of a plug-in description into host
 * members.
 */
#include "platform/host/HostClass.h"

namespace {

const HostMember* FindIn(const std::vector<HostMember>& members, const std::string& key) {
    for (const HostMember& member : members) {
        if (member.key == key)
            return &member;
    }
    return nullptr;
}

// An unparsable declaration gives an empty key, which the Find methods treat as not found.
std::string KeyOf(std::string_view declaration) {
    const HostSignature signature = HostSignature::Parse(declaration);
    return signature.valid ? signature.Key() : std::string();
}

} // namespace

const HostMember* HostClassRecord::FindMethod(std::string_view declaration) const {
    const std::string key = KeyOf(declaration);
    if (key.empty())
        return nullptr;
    // Nearest class first, so a member redeclared with the same key in a subclass hides the
    // parent's.
    for (const HostClassRecord* cls = this; cls; cls = cls->parent) {
        if (const HostMember* member = FindIn(cls->methods, key))
            return member;
    }
    return nullptr;
}

const HostMember* HostClassRecord::FindSharedMethod(std::string_view declaration) const {
    const std::string key = KeyOf(declaration);
    if (key.empty())
        return nullptr;
    for (const HostClassRecord* cls = this; cls; cls = cls->parent) {
        if (const HostMember* member = FindIn(cls->sharedMethods, key))
            return member;
    }
    return nullptr;
}

const HostProperty* HostClassRecord::FindProperty(std::string_view propertyName) const {
    // Property names compare case-folded; the type is not part of the match.
    const std::string folded = HostFoldCase(propertyName);
    for (const HostClassRecord* cls = this; cls; cls = cls->parent) {
        for (const HostProperty& property : cls->properties) {
            if (HostFoldCase(property.name) == folded)
                return &property;
        }
    }
    return nullptr;
}

bool HostClassRecord::Implements(std::string_view typeName) const {
    const std::string folded = HostFoldCase(typeName);
    // Each class on the parent chain is checked against its own name and its listed interfaces, so
    // an interface named only by a parent still counts.
    for (const HostClassRecord* cls = this; cls; cls = cls->parent) {
        if (HostFoldCase(cls->name) == folded)
            return true;
        for (const std::string& name : cls->interfaces) {
            if (HostFoldCase(name) == folded)
                return true;
        }
    }
    return false;
}

bool HostClassRecord::IsA(const HostClassRecord* other) const {
    // Compares record addresses, not names; true when other is this class or any of its parents.
    for (const HostClassRecord* cls = this; cls; cls = cls->parent) {
        if (cls == other)
            return true;
    }
    return false;
}

HostMember HostMakeMember(std::string_view declaration, HostFunction function) {
    HostMember member;
    member.declaration = std::string(declaration);
    member.signature = HostSignature::Parse(declaration);
    // An invalid declaration keeps an empty key; callers decide whether to keep such a member.
    member.key = member.signature.valid ? member.signature.Key() : std::string();
    member.function = function;
    return member;
}

std::vector<HostMember> HostReadMembers(const PluginMethodEntry* entries, uint64_t count) {
    std::vector<HostMember> members;
    // A null table reads as empty whatever count says. Entries lacking a function or declaration,
    // or whose declaration does not parse, are dropped without a message.
    for (uint64_t i = 0; entries && i < count; ++i) {
        const PluginMethodEntry& entry = entries[i];
        if (!entry.function || !entry.declaration)
            continue;
        HostMember member = HostMakeMember(entry.declaration, entry.function);
        if (member.signature.valid)
            members.push_back(std::move(member));
    }
    return members;
}

std::vector<HostProperty> HostReadProperties(const PluginPropertyEntry* entries, uint64_t count) {
    std::vector<HostProperty> properties;
    for (uint64_t i = 0; entries && i < count; ++i) {
        const PluginPropertyEntry& entry = entries[i];
        // A getter is required; a null setter is kept and makes the property read-only for
        // HostSet.
        if (!entry.name || !entry.type || !entry.getter)
            continue;
        properties.push_back({entry.name, entry.type, entry.getter, entry.setter});
    }
    return properties;
}
