#include "store/FilesAside.h"

#include "platform/system/DateTime.h"
#include "platform/system/FileReplacement.h"
#include "store/NoteStore.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>

namespace {

// When a file was set aside, in its name: sorts as it reads.
const char* const AsideTimeFormat = "yyyyMMdd-HHmmss";

} // namespace

std::string FilesAside::FreeName(const std::string& path, const char* kind) {
    const std::string stem = path + kind + FormatDate(CurrentDateTime(), AsideTimeFormat);
    std::string aside = stem;
    struct stat status;
    for (int n = 2; ::lstat(aside.c_str(), &status) == 0; ++n)
        aside = stem + "-" + std::to_string(n);
    return aside;
}

namespace {

// When a file was set aside, from its name: "<date>-<time>", then "-<n>" for a second file of
// the same second.
using When = std::pair<std::string, long>;

// Each file of one kind beside `target` with when it was set aside; SQLite's side files of them,
// and names not of ours, left out.
std::vector<std::pair<When, std::string>> Listed(const FileLocation& target, const char* mark) {
    std::vector<std::pair<When, std::string>> listed;
    const std::string stem = target.Name() + mark;
    const std::size_t length = std::strlen(AsideTimeFormat);
    DIR* folder = ::opendir(target.Parent().NativePath().c_str());
    if (!folder)
        return listed;
    while (const dirent* found = ::readdir(folder)) {
        const std::string entry = found->d_name;
        if (entry.compare(0, stem.size(), stem) != 0)
            continue;
        const std::string when = entry.substr(stem.size());
        if (when.size() < length)
            continue;
        long n = 1;
        if (when.size() > length) {
            const std::string count = when.substr(length);
            if (count.size() < 2 || count.size() > 10 || count[0] != '-' ||
                count.find_first_not_of("0123456789", 1) != std::string::npos)
                continue; // a side file of SQLite's, or not one of ours
            n = std::stol(count.substr(1));
        }
        listed.emplace_back(When{when.substr(0, length), n},
                            target.Parent().Child(entry).NativePath());
    }
    ::closedir(folder);
    return listed;
}

} // namespace

std::vector<std::string> FilesAside::All(const FileLocation& file, const char* mark) {
    auto listed = Listed(FileLocation(FileReplacement::Target(file.NativePath())), mark);
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> paths;
    for (auto& [when, path] : listed)
        paths.push_back(std::move(path));
    return paths;
}

std::optional<std::string> FilesAside::Newest(const FileLocation& file) {
    const FileLocation target(FileReplacement::Target(file.NativePath()));
    std::optional<std::pair<When, std::string>> newest;
    for (const char* mark : {NoteStore::UnreadableMark, NoteStore::UnsavedMark})
        for (auto& each : Listed(target, mark))
            if (!newest || each.first > newest->first)
                newest = std::move(each);
    if (!newest)
        return std::nullopt;
    return newest->second;
}
