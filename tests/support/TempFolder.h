#pragma once

#include "platform/system/FileLocation.h"

#include <optional>
#include <string>
#include <vector>

// A fresh folder under /tmp, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const FileLocation& Location() const { return location_; }
    FileLocation Child(const std::string& name) const { return location_.Child(name); }
    // Whether the file system keeps when each file was made (not every one does).
    bool KeepsBirthTimes() const;

private:
    FileLocation location_;
};

// Sets an environment variable (or unsets it, given nothing) until the object goes.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Whole-file helpers for setting up and checking test files.
void WriteFileBytes(const FileLocation& file, const std::string& bytes);
std::string ReadFileBytes(const FileLocation& file);

// The names in the folder, hidden ones included, sorted: what a failed write may have left behind.
// With `prefix`, only the names that begin with it (the files a program set aside, say).
std::vector<std::string> FolderEntries(const FileLocation& folder, const std::string& prefix = "");
