#pragma once

// Zip-engine handles for the tests of the spreadsheet writer and the export. Header-only: it
// needs BREVANT_BIN_DIR, which only the test programs define.

#include "components/ZipEngineHandle.h"
#include "platform/host/HostCall.h"
#include "platform/host/PluginHost.h"

// A handle from the built compression library with a record of the given version, as the
// program gets it; none when the library is not there.
inline ZipEngineHandle
TessalyHandle(int32_t recordVersion = ZipEngineHandle::DefaultRecordVersion) {
    ZipEngineHandle::Register();
    PluginHost& host = PluginHost::Instance();
    if (!host.IsZipEngineBound())
        host.LoadProgramPlugins(BREVANT_BIN_DIR);
    ZipEngineHandle::SetRecordVersion(recordVersion);
    ZipEngineHandle handle = ZipEngineHandle::Obtain();
    ZipEngineHandle::SetRecordVersion(ZipEngineHandle::DefaultRecordVersion);
    return handle;
}

// A handle of the type library whose record the test fills itself (version 1, nothing filled).
inline ZipEngineHandle HandFilledHandle(ZipEngineRecord** record) {
    ZipEngineHandle::Register();
    ZipEngineHandle::SetRecordVersion(1);
    HeldObject object = HostNew(PLUGIN_CLASS_ZIP_ENGINE_HANDLE, "");
    ZipEngineHandle::SetRecordVersion(ZipEngineHandle::DefaultRecordVersion);
    *record = static_cast<ZipEngineRecord*>(
        PluginHost::Instance().PluginData(object.Get(), ZipEngineHandle::Register()));
    return ZipEngineHandle(object);
}
