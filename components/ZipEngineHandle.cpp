#include "components/ZipEngineHandle.h"

#include "platform/host/PluginHost.h"

#include <cstring>
#include <utility>

namespace {

// The record as this component lays it out: the fields the compression library knows, then
// room of the component's own that the library never touches.
struct HandleData {
    ZipEngineRecord record;
    uint8_t own[8];
};

int32_t recordVersion = ZipEngineHandle::DefaultRecordVersion;
HostClassRef handleClass = nullptr;

void HandleConstructor(HostObject self) {
    auto* data = static_cast<HandleData*>(PluginHost::Instance().PluginData(self, handleClass));
    if (data)
        data->record.RecordVersion = recordVersion;
}

} // namespace

HostClassRef ZipEngineHandle::Register() {
    PluginHost& host = PluginHost::Instance();
    if (handleClass)
        return handleClass;
    static PluginClassDescription description = [] {
        PluginClassDescription d;
        std::memset(&d, 0, sizeof d);
        d.revision = PLUGIN_CLASS_DESCRIPTION_REVISION;
        d.name = PLUGIN_CLASS_ZIP_ENGINE_HANDLE;
        d.dataSize = sizeof(HandleData);
        d.constructor = &HandleConstructor;
        d.flags = PLUGIN_CLASS_FLAG_CONSOLE_SAFE;
        return d;
    }();
    handleClass = host.RegisterClass(&description);
    if (!handleClass) // registered before under this name by someone else
        handleClass = host.ClassByName(PLUGIN_CLASS_ZIP_ENGINE_HANDLE);
    return handleClass;
}

void ZipEngineHandle::SetRecordVersion(int32_t version) {
    recordVersion = version;
}

ZipEngineHandle ZipEngineHandle::Obtain() {
    // The class must exist before the library looks it up by name.
    Register();
    return ZipEngineHandle(PluginHost::Instance().GetZipEngineHandle());
}

ZipEngineHandle::ZipEngineHandle(HeldObject object) {
    auto* record = static_cast<const ZipEngineRecord*>(
        PluginHost::Instance().PluginData(object.Get(), Register()));
    if (!record)
        return;
    object_ = std::move(object);
    record_ = record;
}

bool ZipEngineHandle::HasSecondGroup() const {
    return record_ && record_->RecordVersion >= 2 && record_->EngineRevision >= 2;
}
