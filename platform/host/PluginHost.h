#pragma once

// The plug-in host: loads plug-in libraries, hands them the resolver of host services, keeps the
// classes they register, owns every host text and host object, and lets program code create
// instances and call registered members.
//
// Program-side use (tests drive plug-in classes the same way):
//
//   PluginHost& host = PluginHost::Instance();
//   host.LoadLibrary(path);                                      // or LoadProgramPlugins()
//   HeldObject out = NewHostWriterInto(sink);                    // HostBuiltins.h
//   HeldObject zw = HostNew("ZStreamWriter", "Constructor(writer: IBinaryStreamWriter)", out);
//   HostCall<void>(zw.Get(), "Write(data: Text)", "some text");  // HostCall.h
//   HostCall<void>(zw.Get(), "Close()");
//   int64_t size = HostGet<int64_t>(zw.Get(), "UncompressedSize");
//   HeldText text = HostCall<HeldText>(zr.Get(), "Read(count: Integer) -> Text", 100);
//   float v = HostCallShared<float>("ZStream", "PluginVersion() -> Single");
//
// Arguments: integers (any integral type) travel as Integer, bool as Boolean, float as Single,
// double as Double, uint32_t as UInt32; text (std::string, string_view, const char*) becomes a
// host text lent for the call; HeldText/HeldObject or raw handles are lent as they are; nullptr
// is "none". Results: HeldText and HeldObject adopt the hold a result comes with. The types given
// are checked against the member's declaration; a missing member or a mismatch throws
// PluginError.
//
// Everything runs on the program's one thread; the host takes no locks.

#include "platform/host/HostClass.h"
#include "platform/host/HostHeld.h"
#include "platform/host/PluginSdk.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class PluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How many texts and objects the host has made and freed, and releases it could not match to a
// live text or object. A run that holds and releases everything exactly once ends with
// LiveObjects() == 0, LiveStrings() == 0 and strayReleases == 0.
struct HostCounts {
    int64_t objectsMade = 0;
    int64_t objectsFreed = 0;
    int64_t stringsMade = 0;
    int64_t stringsFreed = 0;
    int64_t strayReleases = 0;
    int64_t LiveObjects() const { return objectsMade - objectsFreed; }
    int64_t LiveStrings() const { return stringsMade - stringsFreed; }
};

class PluginHost {
public:
    static constexpr double DefaultVersion = 5.5;
    static constexpr const char* CompressionLibraryFile = "libTessaly.so";

    static PluginHost& Instance();

    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // --- Set-up (before plug-ins load)
    void SetVersion(double version) { version_ = version; }
    double Version() const { return version_; }
    // Makes the resolver answer none for a service, as a host without it would.
    void HideService(std::string_view serviceName);
    // Makes the string-building service answer none for texts longer than maxBytes, as a host
    // out of memory would; the host's own texts are not limited. Negative lifts the limit.
    void LimitServiceStrings(int64_t maxBytes) { serviceStringLimit_ = maxBytes; }
    bool RefusesServiceString(int64_t byteCount) const {
        return serviceStringLimit_ >= 0 && byteCount > serviceStringLimit_;
    }

    // --- Plug-in libraries
    // Start-up: loads the compression library from the program's folder and binds the program's
    // call into it. A missing or broken library leaves the binding empty; the program goes on.
    void LoadProgramPlugins();
    void LoadProgramPlugins(const std::string& folder);
    // Opens a library and runs its entry once; false (see LastLoadError) when it cannot.
    bool LoadLibrary(const std::string& path);
    // Runs an entry linked into the program itself (the type-library stand-in, test plug-ins).
    void RunPluginMain(PluginMainFn entry);
    const std::string& LastLoadError() const { return lastLoadError_; }
    // Binds the program's call by class and declaration; answers whether it is bound.
    bool BindProgramCalls();
    bool IsZipEngineBound() const { return zipEngineHandle_ != nullptr; }
    // The program's call into the compression library: a new handle with one hold, or none.
    HeldObject GetZipEngineHandle();

    // --- Services as the resolver hands them out
    HostFunction Resolve(std::string_view serviceName);
    void RegisterPluginVersion(int32_t revision);
    HostClassRecord* RegisterClass(PluginClassDescription* description);
    HostClassRecord* ClassByName(std::string_view className) const;
    HostString BuildString(const void* bytes, int64_t byteCount);
    void RetainString(HostString text);
    void ReleaseString(HostString text);
    std::string_view StringView(HostString text) const;
    HostObject NewInstance(HostClassRef cls);
    void RetainObject(HostObject object);
    void ReleaseObject(HostObject object);
    void* PluginData(HostObject instance, HostClassRef cls) const;
    HostFunction ObjectMethod(HostObject object, std::string_view declaration) const;
    HostFunction GlobalMethod(std::string_view declaration) const;
    void RegisterGlobalMethod(std::string_view declaration, HostFunction function);
    HostString GetStringProperty(HostObject object, std::string_view propertyName);
    bool GetBooleanProperty(HostObject object, std::string_view propertyName);
    int64_t GetIntegerProperty(HostObject object, std::string_view propertyName);

    // --- Program-side lookups (throw PluginError when missing)
    HostClassRecord& RequireClass(std::string_view className) const;
    const HostMember& RequireMethod(HostObject object, std::string_view declaration) const;
    const HostProperty& RequireProperty(HostObject object, std::string_view propertyName) const;
    bool IsLive(HostObject object) const;
    // Holds on a live object, -1 when it is not (any more) an object of this host.
    int64_t Holds(HostObject object) const;

    // --- Observation
    const HostCounts& Counts() const { return counts_; }
    // Plug-in classes and built-ins, in registration order.
    const std::vector<std::unique_ptr<HostClassRecord>>& Classes() const { return classes_; }
    // Every service name asked of the resolver, in order; a call of the revision service adds
    // "HostRegisterPluginVersion=<revision>".
    const std::vector<std::string>& ServiceLog() const { return serviceLog_; }
    int32_t PluginRevision() const { return pluginRevision_; }

private:
    PluginHost();
    void DestroyObject(HostObject object);

    double version_ = DefaultVersion;
    std::vector<std::string> hiddenServices_;
    int64_t serviceStringLimit_ = -1;
    std::vector<std::string> serviceLog_;
    int32_t pluginRevision_ = 0;
    std::vector<std::unique_ptr<HostClassRecord>> classes_;
    std::vector<HostMember> globals_;
    std::unordered_set<HostObject> liveObjects_;
    std::unordered_set<HostString> liveStrings_;
    std::vector<void*> libraries_;
    std::string lastLoadError_;
    HostFunction zipEngineHandle_ = nullptr;
    HostCounts counts_;
};
