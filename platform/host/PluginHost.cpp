/*
 * Holds the process-wide plug-in host: it loads libraries and runs their entry with the resolver,
 * registers classes from their descriptions, and owns the reference counts of host texts and
 * objects. Texts and objects are tracked in live sets, so retains and releases of unknown handles
 * are counted instead of touching memory. An object is one aligned block holding the header and
 * then each class's data at its offset. Constructors run root first and destructors most derived
 * first. Program code reaches members through the Require lookups, which throw PluginError, while
 * the service getters return neutral values.
 */
#include "platform/host/PluginHost.h"

#include "platform/host/HostBuiltins.h"
#include "platform/host/HostServices.h"
#include "platform/system/Locations.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <new>

namespace {

constexpr uint64_t InstanceAlignment = 16;

// Rounds up to a multiple of 16, e.g. 36 gives (36 + 15) / 16 * 16 = 48, and 48 stays 48.
uint64_t AlignUp(uint64_t value) {
    return (value + InstanceAlignment - 1) / InstanceAlignment * InstanceAlignment;
}

// Splits at commas without trimming and drops empty pieces: "A,,B," gives A and B, while "A, B"
// keeps the blank in " B".
std::vector<std::string> SplitNames(const char* list) {
    std::vector<std::string> names;
    if (!list)
        return names;
    std::string_view rest(list);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        std::string_view name = rest.substr(0, comma);
        if (!name.empty())
            names.emplace_back(name);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return names;
}

void Refuse(const PluginClassDescription* description, const char* why) {
    std::fprintf(stderr, "Plug-in class %s not registered: %s\n",
                 description && description->name ? description->name : "(unnamed)", why);
}

} // namespace

PluginHost& PluginHost::Instance() {
    // Never destroyed: plug-in code may still hold host objects while the process ends.
    static PluginHost* host = new PluginHost();
    return *host;
}

PluginHost::PluginHost() {
    // Built-ins register on the first Instance() call, before any plug-in entry can run.
    RegisterHostBuiltins(*this);
}

void PluginHost::HideService(std::string_view serviceName) {
    // Hidden names still reach the service log but resolve to null.
    hiddenServices_.emplace_back(serviceName);
}

// ----- Libraries -----------------------------------------------------------------------------

void PluginHost::LoadProgramPlugins() {
    LoadProgramPlugins(ExecutableLocation().Parent().NativePath());
}

void PluginHost::LoadProgramPlugins(const std::string& folder) {
    // A failed load is reported but not fatal; the bind still runs and then finds no class.
    if (!LoadLibrary(folder + "/" + CompressionLibraryFile))
        std::fprintf(stderr, "Compression library not loaded: %s\n", lastLoadError_.c_str());
    BindProgramCalls();
}

bool PluginHost::LoadLibrary(const std::string& path) {
    // RTLD_NOW makes an unresolved symbol fail here rather than on first call; RTLD_LOCAL keeps a
    // plug-in's symbols out of later global lookups.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        lastLoadError_ = error ? error : path;
        return false;
    }
    // dlopen hands back the same handle for a library already open, so a second load must not run
    // the entry again.
    if (std::find(libraries_.begin(), libraries_.end(), library) != libraries_.end()) {
        dlclose(library); // already loaded and entered once; drop the extra reference
        return true;
    }
    auto entry = reinterpret_cast<PluginMainFn>(dlsym(library, PLUGIN_ENTRY_NAME));
    if (!entry) {
        lastLoadError_ = path + ": no entry " + PLUGIN_ENTRY_NAME;
        dlclose(library);
        return false;
    }
    // Recorded before the entry runs, so loading the same path from inside the entry counts as a
    // duplicate.
    libraries_.push_back(library);
    RunPluginMain(entry);
    return true;
}

void PluginHost::RunPluginMain(PluginMainFn entry) {
    if (entry)
        entry(&HostResolveService);
}

bool PluginHost::BindProgramCalls() {
    zipEngineHandle_ = nullptr;
    // Found by declaration among the shared methods of the class and its parents; the address is
    // cached until the next bind.
    if (HostClassRecord* zstream = ClassByName(PLUGIN_CLASS_ZSTREAM)) {
        if (const HostMember* member = zstream->FindSharedMethod(PLUGIN_DECL_GET_ZIP_ENGINE_HANDLE))
            zipEngineHandle_ = member->function;
    }
    return zipEngineHandle_ != nullptr;
}

HeldObject PluginHost::GetZipEngineHandle() {
    if (!zipEngineHandle_)
        return HeldObject();
    using Call = HostObject (*)();
    // The cached address is called as taking nothing and returning an object, and the hold that
    // comes back is adopted.
    return HeldObject::Adopt(reinterpret_cast<Call>(zipEngineHandle_)());
}

// ----- Services ------------------------------------------------------------------------------

HostFunction PluginHost::Resolve(std::string_view serviceName) {
    // Every requested name is logged, hidden or not.
    serviceLog_.emplace_back(serviceName);
    if (std::find(hiddenServices_.begin(), hiddenServices_.end(), serviceName) !=
        hiddenServices_.end())
        return nullptr;
    return HostServiceByName(serviceName);
}

void PluginHost::RegisterPluginVersion(int32_t revision) {
    pluginRevision_ = revision;
    serviceLog_.push_back(std::string(HOST_SERVICE_REGISTER_PLUGIN_VERSION) + "=" +
                          std::to_string(revision));
}

HostClassRecord* PluginHost::RegisterClass(PluginClassDescription* description) {
    // Checks run in this order, each refusal printing a line and returning null: name, description
    // revision, duplicate name (case-insensitive), then parent, which must already be registered.
    if (!description || !description->name || !*description->name) {
        Refuse(description, "no class name");
        return nullptr;
    }
    if (description->revision != PLUGIN_CLASS_DESCRIPTION_REVISION) {
        Refuse(description, "unknown description revision");
        return nullptr;
    }
    if (ClassByName(description->name)) {
        Refuse(description, "a class of that name exists");
        return nullptr;
    }
    HostClassRecord* parent = nullptr;
    if (description->parentName) {
        parent = ClassByName(description->parentName);
        if (!parent) {
            Refuse(description, "unknown parent class");
            return nullptr;
        }
    }

    auto cls = std::make_unique<HostClassRecord>();
    cls->name = description->name;
    cls->parent = parent;
    // The offset below places this data after the header for a root class or after the parent's
    // data, e.g. a parent at 16 with 20 bytes gives AlignUp(36) = 48, and InstanceSize is then 48
    // plus this size.
    cls->dataSize = description->dataSize;
    // Classes of one shape share one offset: plug-ins may reach the instance data of several
    // classes through the description of one of them.
    cls->dataOffset =
        parent ? AlignUp(parent->dataOffset + parent->dataSize) : AlignUp(sizeof(HostObjectRecord));
    cls->constructor = description->constructor;
    cls->destructor = description->destructor;
    // Unusable table entries are dropped here, so a description with bad declarations still
    // registers with fewer members.
    cls->methods = HostReadMembers(description->methods, description->methodCount);
    cls->properties = HostReadProperties(description->properties, description->propertyCount);
    cls->sharedMethods =
        HostReadMembers(description->sharedMethods, description->sharedMethodCount);
    cls->interfaces = SplitNames(description->interfaces);
    cls->flags = description->flags;
    cls->description = description;
    // The offset is written back into the plug-in's description, which the record keeps by
    // address.
    description->dataOffset = cls->dataOffset;

    // Records live in unique_ptr, so pointers handed out stay put as classes_ grows.
    classes_.push_back(std::move(cls));
    return classes_.back().get();
}

HostClassRecord* PluginHost::ClassByName(std::string_view className) const {
    const std::string folded = HostFoldCase(className);
    for (const auto& cls : classes_) {
        if (HostFoldCase(cls->name) == folded)
            return cls.get();
    }
    return nullptr;
}

HostString PluginHost::BuildString(const void* bytes, int64_t byteCount) {
    // Plug-ins cannot take exceptions: a text that cannot be made is none.
    HostStringRecord* text = nullptr;
    try {
        // The text starts with one hold for the caller; null bytes or a count of zero or less give
        // an empty text.
        text = new HostStringRecord{1, {}};
        if (bytes && byteCount > 0)
            text->bytes.assign(static_cast<const char*>(bytes), size_t(byteCount));
    } catch (const std::bad_alloc&) {
        delete text;
        return nullptr;
    }
    liveStrings_.insert(text);
    ++counts_.stringsMade;
    return text;
}

void PluginHost::RetainString(HostString text) {
    if (!text)
        return;
    // A handle missing from liveStrings_ is never dereferenced, only counted.
    if (!liveStrings_.count(text)) {
        ++counts_.strayReleases;
        return;
    }
    ++text->holds;
}

void PluginHost::ReleaseString(HostString text) {
    if (!text)
        return;
    if (!liveStrings_.count(text)) {
        ++counts_.strayReleases;
        return;
    }
    // Freed only when the last hold goes.
    if (--text->holds > 0)
        return;
    liveStrings_.erase(text);
    ++counts_.stringsFreed;
    delete text;
}

std::string_view PluginHost::StringView(HostString text) const {
    if (!text || !liveStrings_.count(text))
        return {};
    return text->bytes;
}

HostObject PluginHost::NewInstance(HostClassRef cls) {
    if (!cls)
        return nullptr;
    const size_t size = size_t(cls->InstanceSize());
    // nothrow turns a failed allocation into null rather than an exception, since this is also
    // reached through a service.
    void* memory = ::operator new(size, std::align_val_t(InstanceAlignment), std::nothrow);
    if (!memory)
        return nullptr;
    // Zeroing the block gives each class's data a zeroed start before its constructor runs.
    std::memset(memory, 0, size);
    auto* object = static_cast<HostObject>(memory);
    // The single starting hold belongs to the caller; the object is live before the constructors
    // run, so they can reach its data and methods.
    object->holds = 1;
    object->cls = cls;
    liveObjects_.insert(object);
    ++counts_.objectsMade;

    // Collected from the class up and run backwards, so the root class constructs first.
    std::vector<HostClassRecord*> chain;
    for (HostClassRecord* c = cls; c; c = c->parent)
        chain.push_back(c);
    for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
        if ((*c)->constructor)
            (*c)->constructor(object);
    }
    return object;
}

void PluginHost::RetainObject(HostObject object) {
    if (!object)
        return;
    if (!liveObjects_.count(object)) {
        ++counts_.strayReleases;
        return;
    }
    ++object->holds;
}

void PluginHost::ReleaseObject(HostObject object) {
    if (!object)
        return;
    // During DestroyObject holds is 0 while the object is still live, so a release from a
    // destructor is counted as stray instead of destroying twice.
    if (!liveObjects_.count(object) || object->holds <= 0) {
        ++counts_.strayReleases;
        return;
    }
    if (--object->holds == 0)
        DestroyObject(object);
}

void PluginHost::DestroyObject(HostObject object) {
    // The object stays known while its destructors run, so they can still reach its members.
    for (HostClassRecord* c = object->cls; c; c = c->parent) {
        // Most derived destructor first, the reverse of construction.
        if (c->destructor)
            c->destructor(object);
    }
    liveObjects_.erase(object);
    ++counts_.objectsFreed;
    ::operator delete(object, std::align_val_t(InstanceAlignment));
}

bool PluginHost::IsLive(HostObject object) const {
    return object && liveObjects_.count(object) != 0;
}

// -1 marks a handle that is not live.
int64_t PluginHost::Holds(HostObject object) const {
    return IsLive(object) ? object->holds : -1;
}

void* PluginHost::PluginData(HostObject instance, HostClassRef cls) const {
    // Answers only for an instance of cls or a subclass, e.g. a class at offset 48 gets the
    // instance address plus 48.
    if (!cls || !IsLive(instance) || !instance->cls->IsA(cls))
        return nullptr;
    return reinterpret_cast<char*>(instance) + cls->dataOffset;
}

HostFunction PluginHost::ObjectMethod(HostObject object, std::string_view declaration) const {
    if (!IsLive(object))
        return nullptr;
    const HostMember* member = object->cls->FindMethod(declaration);
    return member ? member->function : nullptr;
}

HostFunction PluginHost::GlobalMethod(std::string_view declaration) const {
    // Globals match by exact key, so blanks, parameter names and case in the declaration do not
    // matter.
    const HostSignature signature = HostSignature::Parse(declaration);
    if (!signature.valid)
        return nullptr;
    const std::string key = signature.Key();
    for (const HostMember& member : globals_) {
        if (member.key == key)
            return member.function;
    }
    return nullptr;
}

void PluginHost::RegisterGlobalMethod(std::string_view declaration, HostFunction function) {
    HostMember member = HostMakeMember(declaration, function);
    // An invalid declaration is dropped silently.
    if (member.signature.valid)
        globals_.push_back(std::move(member));
}

namespace {

const HostProperty* PropertyOfType(HostObject object, std::string_view name,
                                   std::initializer_list<const char*> types) {
    if (!PluginHost::Instance().IsLive(object))
        return nullptr;
    const HostProperty* property = object->cls->FindProperty(name);
    if (!property)
        return nullptr;
    // Type words compare case-folded; a property of any other type counts as absent.
    const std::string type = HostFoldCase(property->type);
    for (const char* wanted : types) {
        if (type == HostFoldCase(wanted))
            return property;
    }
    return nullptr;
}

} // namespace

HostString PluginHost::GetStringProperty(HostObject object, std::string_view propertyName) {
    const HostProperty* property = PropertyOfType(object, propertyName, {PLUGIN_TYPE_TEXT});
    if (!property)
        return nullptr;
    return reinterpret_cast<HostString (*)(HostObject)>(property->getter)(object);
}

bool PluginHost::GetBooleanProperty(HostObject object, std::string_view propertyName) {
    const HostProperty* property = PropertyOfType(object, propertyName, {PLUGIN_TYPE_BOOLEAN});
    if (!property)
        return false;
    return reinterpret_cast<bool (*)(HostObject)>(property->getter)(object);
}

int64_t PluginHost::GetIntegerProperty(HostObject object, std::string_view propertyName) {
    const HostProperty* property =
        PropertyOfType(object, propertyName, {PLUGIN_TYPE_INTEGER, PLUGIN_TYPE_UINT32});
    if (!property)
        return 0;
    // A UInt32 getter is called through its own 32-bit result type and then widened, so 4000000000
    // stays positive.
    if (HostFoldCase(property->type) == HostFoldCase(PLUGIN_TYPE_UINT32))
        return reinterpret_cast<uint32_t (*)(HostObject)>(property->getter)(object);
    return reinterpret_cast<int64_t (*)(HostObject)>(property->getter)(object);
}

// ----- Program-side lookups ------------------------------------------------------------------

HostClassRecord& PluginHost::RequireClass(std::string_view className) const {
    // Throws PluginError where ClassByName would give null.
    HostClassRecord* cls = ClassByName(className);
    if (!cls)
        throw PluginError("No class " + std::string(className));
    return *cls;
}

const HostMember& PluginHost::RequireMethod(HostObject object, std::string_view declaration) const {
    if (!IsLive(object))
        throw PluginError("No object for " + std::string(declaration));
    const HostMember* member = object->cls->FindMethod(declaration);
    if (!member)
        throw PluginError(object->cls->name + " has no " + std::string(declaration));
    return *member;
}

const HostProperty& PluginHost::RequireProperty(HostObject object,
                                                std::string_view propertyName) const {
    if (!IsLive(object))
        throw PluginError("No object for property " + std::string(propertyName));
    const HostProperty* property = object->cls->FindProperty(propertyName);
    if (!property)
        throw PluginError(object->cls->name + " has no property " + std::string(propertyName));
    return *property;
}
