#include "store/FilesAside.h"

#include "platform/system/DateTime.h"
#include "platform/system/FileReplacement.h"
#include "store/NoteStore.h"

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

std::optional<std::string> FilesAside::Newest(const FileLocation& file) {
    const FileLocation target(FileReplacement::Target(file.NativePath()));
    std::optional<std::string> newest;
    std::pair<std::string, long> newestKey;
    const std::string name = target.Name();
    DIR* folder = ::opendir(target.Parent().NativePath().c_str());
    if (!folder)
        return std::nullopt;
    while (const dirent* found = ::readdir(folder)) {
        const std::string entry = found->d_name;
        for (const char* mark : {NoteStore::UnreadableMark, NoteStore::UnsavedMark}) {
            const std::string stem = name + mark;
            if (entry.compare(0, stem.size(), stem) != 0)
                continue;
            // "<date>-<time>", then "-<n>" for a second file of the same second.
            const std::string when = entry.substr(stem.size());
            const std::size_t length = std::strlen(AsideTimeFormat);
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
            const std::pair<std::string, long> key{when.substr(0, length), n};
            if (!newest || key > newestKey) {
                newest = target.Parent().Child(entry).NativePath();
                newestKey = key;
            }
        }
    }
    ::closedir(folder);
    return newest;
}
