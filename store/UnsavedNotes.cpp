#include "store/UnsavedNotes.h"

#include "platform/system/FileReplacement.h"
#include "store/FilesAside.h"
#include "store/NoteStore.h"
#include "store/ReplacedFile.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// This run's file for each notes file, by the notes file's own path.
std::map<std::string, std::string>& RunFiles() {
    static auto* files = new std::map<std::string, std::string>();
    return *files;
}

std::string TargetOf(const FileLocation& file) {
    return FileReplacement::Target(file.NativePath());
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// When the file at `path` was put in place: every write of the program makes a new file and
// renames it there, while another program's commits change it in place and leave its birth as it
// was. Where the file system keeps no birth time, its last change has to do.
std::optional<statx_timestamp> PutInPlace(const std::string& path) {
    struct statx status;
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &status) != 0)
        return std::nullopt;
    return (status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_mtime;
}

bool NewerThan(const struct stat& a, const statx_timestamp& b) {
    return a.st_mtim.tv_sec != b.tv_sec ? a.st_mtim.tv_sec > b.tv_sec
                                        : a.st_mtim.tv_nsec > static_cast<long>(b.tv_nsec);
}

} // namespace

std::optional<std::string> UnsavedNotes::Write(const FileLocation& file, const NoteList& notes) {
    const std::string target = TargetOf(file);
    auto found = RunFiles().find(target);
    const std::string aside = found != RunFiles().end()
                                  ? found->second
                                  : FilesAside::FreeName(target, NoteStore::UnsavedMark);
    RunFiles()[target] = aside;
    return NoteStore::Rewrite(FileLocation(aside), notes);
}

std::optional<std::string> UnsavedNotes::Path(const FileLocation& file) {
    auto found = RunFiles().find(TargetOf(file));
    if (found == RunFiles().end())
        return std::nullopt;
    return found->second;
}

void UnsavedNotes::Retire(const FileLocation& file) {
    auto found = RunFiles().find(TargetOf(file));
    if (found == RunFiles().end())
        return;
    ::unlink(found->second.c_str());
    RunFiles().erase(found);
}

std::vector<std::string> UnsavedNotes::Untold(const FileLocation& file) {
    const FileLocation target(TargetOf(file));
    const std::optional<statx_timestamp> notes = PutInPlace(target.NativePath());
    const std::string stem = target.Name() + NoteStore::UnsavedMark;
    std::vector<std::pair<std::string, std::string>> found; // (name, path)
    DIR* folder = ::opendir(target.Parent().NativePath().c_str());
    if (!folder)
        return {};
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.compare(0, stem.size(), stem) != 0)
            continue;
        if (std::any_of(std::begin(ReplacedFile::SideFileSuffixes),
                        std::end(ReplacedFile::SideFileSuffixes),
                        [&](const char* suffix) { return EndsWith(name, suffix); }))
            continue;
        const std::string path = target.Parent().Child(name).NativePath();
        struct stat aside;
        if (::stat(path.c_str(), &aside) != 0 || !S_ISREG(aside.st_mode))
            continue;
        if (!notes || NewerThan(aside, *notes))
            found.emplace_back(name, path);
    }
    ::closedir(folder);
    // The names carry the time they were begun, so they sort as they were made.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (const auto& entry : found)
        paths.push_back(entry.second);
    return paths;
}
