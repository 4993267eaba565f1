#pragma once

#include "platform/system/FileTypeInfo.h"

#include <memory>

// The file types the program's file dialogs filter by, built once at start-up and shared, never
// changed, for the rest of the run. Each accessor answers the same object on every call, and
// nothing before _Initialize() has run.
class FileTypeGroups1 {
public:
    static std::shared_ptr<const FileTypeInfo> Excel();
    static std::shared_ptr<const FileTypeInfo> Pdf();
    static std::shared_ptr<const FileTypeInfo> Html();
    static std::shared_ptr<const FileTypeInfo> SQLite();

    static void _Initialize();
};
