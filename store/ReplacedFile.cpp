#include "store/ReplacedFile.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const OwnMark = ".brevant-";
const std::size_t RandomLength = 6;
// The settings writer names its temporary "." + file name + "." + six letters or digits.
const char* const SettingsTemporaryStem = ".DidorazaVodivivo.txt.";

bool IsAlphanumeric(const std::string& text) {
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// `name` with a side-file suffix of SQLite taken off.
std::string WithoutSideSuffix(const std::string& name) {
    for (const std::string suffix : {"-journal", "-wal", "-shm"})
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return name.substr(0, name.size() - suffix.size());
    return name;
}

} // namespace

std::string ReplacedFile::Target(const std::string& path) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        return resolved;
    // A link whose file is missing: the write makes that file, one link deep.
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0)
        return path;
    const std::string named(target, static_cast<std::size_t>(length));
    if (named.front() == '/')
        return named;
    return FileLocation(path).Parent().Child(named).NativePath();
}

std::string ReplacedFile::FreshTemporary(const std::string& target) {
    static std::mt19937 random{std::random_device{}()};
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const FileLocation file(target);
    for (int attempt = 0;; ++attempt) {
        std::string name = "." + file.Name() + OwnMark;
        for (std::size_t i = 0; i < RandomLength; ++i)
            name += letters[random() % (sizeof letters - 1)];
        const std::string path = file.Parent().Child(name).NativePath();
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0 || attempt == 100)
            return path;
    }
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
