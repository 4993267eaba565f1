/*
 * Test helpers for files and the environment. TempFolder makes a unique folder with mkdtemp and
 * deletes it in its destructor, and ScopedEnvironment changes an environment variable and puts it
 * back. The free functions read, write and list whole files.
 */
#include "TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>

TempFolder::TempFolder() : location_("") {
    // mkdtemp rewrites the trailing XXXXXX of this array in place, so the array must be writable
    // and end in those six characters.
    char name[] = "/tmp/brevant-test-XXXXXX";
    if (!::mkdtemp(name))
        throw std::runtime_error("cannot make a temporary folder");
    location_ = FileLocation(name);
}

TempFolder::~TempFolder() {
    // Tests may leave folders read-only; give everything back before removing it.
    const std::string path = location_.NativePath();
    // chmod runs first because rm cannot empty a folder the test made read-only. Errors from both
    // commands are discarded.
    const std::string command = "chmod -R u+rwx '" + path + "' 2>/dev/null; rm -rf '" + path + "'";
    [[maybe_unused]] const int ignored = std::system(command.c_str());
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    // The old value is copied now, before setenv or unsetenv can change what getenv pointed at.
    if (const char* old = std::getenv(name_.c_str()))
        old_ = old;
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

void WriteFileBytes(const FileLocation& file, const std::string& bytes) {
    std::ofstream out(file.NativePath(), std::ios::binary | std::ios::trunc);
    out << bytes;
    // A file that could not be opened leaves the stream failed, so this check reports that as well
    // as a failed write.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.NativePath());
}

std::string ReadFileBytes(const FileLocation& file) {
    std::ifstream in(file.NativePath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> FolderEntries(const FileLocation& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.NativePath()))
        if (std::string name = entry.path().filename().string(); name.rfind(prefix, 0) == 0)
            names.push_back(std::move(name));
    // Directory order is unspecified, so sorting gives tests a fixed order to compare.
    std::sort(names.begin(), names.end());
    return names;
}

bool TempFolder::KeepsBirthTimes() const {
    struct statx status;
    return ::statx(AT_FDCWD, location_.NativePath().c_str(), 0, STATX_BTIME, &status) == 0 &&
           (status.stx_mask & STATX_BTIME) != 0;
}
