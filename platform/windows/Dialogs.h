#pragma once

#include "platform/system/FileLocation.h"
#include "platform/system/FileTypeInfo.h"

#include <memory>
#include <optional>
#include <string>

// The program's modal questions and messages go through this seam, so tests can answer them
// without a person at the screen. File choosers join it as further members.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal message box with one text; returns once the user has dismissed it.
    virtual void ShowMessage(const std::string& text) = 0;

    // Modal file choosers opening in `initialFolder`, offering `suggestedName`, listing the
    // files of `filter`'s type. They answer the chosen file, or nothing when the user cancels.
    virtual std::optional<FileLocation> ChooseSaveFile(const FileLocation& initialFolder,
                                                       const std::string& suggestedName,
                                                       const FileTypeInfo& filter) = 0;
    virtual std::optional<FileLocation> ChooseOpenFile(const FileLocation& initialFolder,
                                                       const std::string& suggestedName,
                                                       const FileTypeInfo& filter) = 0;

    // The dialogs in use: the GTK ones unless another set has been installed.
    static Dialogs& Current();

    // Replaces the dialogs in use and gives back the previous set.
    static std::unique_ptr<Dialogs> Install(std::unique_ptr<Dialogs> dialogs);
};

void ShowMessage(const std::string& text);
std::optional<FileLocation> ChooseSaveFile(const FileLocation& initialFolder,
                                           const std::string& suggestedName,
                                           const FileTypeInfo& filter);
std::optional<FileLocation> ChooseOpenFile(const FileLocation& initialFolder,
                                           const std::string& suggestedName,
                                           const FileTypeInfo& filter);
