#pragma once

// Stand-in for the type library's ZipEngineHandle class: a host class whose instances carry the
// record of compression functions that the compression library fills. The program asks for a
// handle with ZipEngineHandle::Obtain() and hands it to the spreadsheet writer, which calls the
// functions in Record(); the handle is held as long as any ZipEngineHandle value refers to it.

#include "compression/ZipEngineRecord.h"
#include "platform/host/HostHeld.h"

#include <cstdint>

class ZipEngineHandle {
public:
    static constexpr int32_t DefaultRecordVersion = 2;

    // Makes the class known to the plug-in host, once; later calls answer the same class.
    static HostClassRef Register();
    // The RecordVersion written into handles made from now on.
    static void SetRecordVersion(int32_t version);
    // The program's call into the compression library: a new handle, or none when the library
    // is missing or could not make one.
    static ZipEngineHandle Obtain();

    ZipEngineHandle() = default;
    // Wraps an object of this class; anything else gives none.
    explicit ZipEngineHandle(HeldObject object);

    explicit operator bool() const { return record_ != nullptr; }
    HostObject Object() const { return object_.Get(); }
    // The record inside the instance; null for none.
    const ZipEngineRecord* Record() const { return record_; }
    // Whether the second group (deflate with parameters, CRC-32) was filled.
    bool HasSecondGroup() const;

private:
    HeldObject object_;
    const ZipEngineRecord* record_ = nullptr;
};
