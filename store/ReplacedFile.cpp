#include "store/ReplacedFile.h"

#include "platform/system/FileReplacement.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const OwnMark = ".brevant-";
const std::size_t RandomLength = FileReplacement::RandomLength;
// The settings writer names its temporary "." + file name + "." + six letters or digits.
const char* const SettingsTemporaryStem = ".DidorazaVodivivo.txt.";

bool IsAlphanumeric(const std::string& text) {
    // ASCII letters and digits only, as the writers pick them, in any language.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// `name` with a side-file suffix of SQLite taken off.
std::string WithoutSideSuffix(const std::string& name) {
    for (const std::string suffix : ReplacedFile::SideFileSuffixes)
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return name.substr(0, name.size() - suffix.size());
    return name;
}

} // namespace

std::string ReplacedFile::FreshTemporary(const std::string& target) {
    return FileReplacement::RandomName(target, OwnMark);
}

int ReplacedFile::CreateTemporary(const std::string& target, int flags, mode_t mode,
                                  std::string& path) {
    return FileReplacement::CreateBeside(target, OwnMark, flags, mode, path);
}

void ReplacedFile::RemoveSideFiles(const std::string& database) {
    for (const char* suffix : SideFileSuffixes)
        ::unlink((database + suffix).c_str());
}

bool ReplacedFile::IsOwnTemporary(const std::string& entry) {
    const std::string name = WithoutSideSuffix(entry);
    if (name.size() < 2 + RandomLength || name[0] != '.')
        return false;
    const std::string random = name.substr(name.size() - RandomLength);
    if (!IsAlphanumeric(random))
        return false;
    const std::string stem = name.substr(0, name.size() - RandomLength);
    const std::string mark = OwnMark;
    const bool ours = stem.size() > mark.size() + 1 &&
                      stem.compare(stem.size() - mark.size(), mark.size(), mark) == 0;
    return ours || stem == SettingsTemporaryStem;
}

void ReplacedFile::RemoveStaleTemporaries(const FileLocation& folder) {
    DIR* directory = ::opendir(folder.NativePath().c_str());
    if (!directory)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(directory))
        if (IsOwnTemporary(entry->d_name))
            stale.push_back(entry->d_name);
    ::closedir(directory);
    // Only plain files: a folder of that name is not something the program made.
    for (const std::string& name : stale) {
        const std::string path = folder.Child(name).NativePath();
        struct stat status;
        if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(path.c_str());
    }
}
