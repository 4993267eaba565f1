#pragma once

#include "platform/system/FileLocation.h"

#include <optional>
#include <string>

// The settings file: one UTF-8 line, the report owner's name.
//
// Usage, reading at start-up:
//     const SettingsRead read = Settings::Read();
//     if (read.Name) window.SettingsName.Show(window.txtName(), *read.Name); // makes the window
//     if (read.Error) ShowMessage(*read.Error);
// Writing when the main window closes:
//     if (auto error = Settings::Write(SettingsName.Take(txtName()))) ShowMessage(*error);
// The overloads without a location look it up in the DataFolder; those with one are for tests.
struct SettingsRead {
    // The first line, trimmed, byte for byte as the file holds it (it may not be UTF-8); absent
    // when the file is missing, empty or could not be read.
    std::optional<std::string> Name;
    // The message to show, when something failed.
    std::optional<std::string> Error;
};

class Settings {
public:
    static SettingsRead Read();
    static SettingsRead Read(const FileLocation& file);

    // Writes the trimmed name as the file's one line. Answers the message to show on failure.
    static std::optional<std::string> Write(const std::string& name);
    static std::optional<std::string> Write(const FileLocation& file, const std::string& name);
};
