#include "store/ReplacedFile.h"

#include "platform/system/FileReplacement.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

const char* const ReplacedFile::OwnMark = ".brevant-";

namespace {

const std::size_t RandomLength = FileReplacement::RandomLength;
// Before it took the program's own pattern, the settings writer named its temporary "." + file
// name + "." + six letters or digits; one an earlier version left behind goes too.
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

// Removes the folder's entries that `isStale` picks. Only plain files: a folder of such a name
// is not something the program made.
template <typename Pick> void RemoveStale(const FileLocation& folder, Pick isStale) {
    DIR* directory = ::opendir(folder.NativePath().c_str());
    if (!directory)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(directory))
        if (isStale(std::string(entry->d_name)))
            stale.push_back(entry->d_name);
    ::closedir(directory);
    for (const std::string& name : stale) {
        const std::string path = folder.Child(name).NativePath();
        struct stat status;
        if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(path.c_str());
    }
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
    RemoveStale(folder, [](const std::string& name) { return IsOwnTemporary(name); });
}

void ReplacedFile::RemoveStaleTemporariesOf(const std::string& target) {
    const FileLocation file(target);
    // Only the hidden names made from this file's own name: the folder is not the program's.
    const std::string stem = "." + file.Name() + OwnMark;
    RemoveStale(file.Parent(), [&](const std::string& name) {
        return IsOwnTemporary(name) && name.compare(0, stem.size(), stem) == 0 &&
               WithoutSideSuffix(name).size() == stem.size() + RandomLength;
    });
}
