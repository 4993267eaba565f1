#include "store/UnsavedNotes.h"

#include "platform/system/FileReplacement.h"
#include "store/FilesAside.h"
#include "store/NoteStore.h"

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
    const std::optional<statx_timestamp> notes = PutInPlace(TargetOf(file));
    std::vector<std::string> untold;
    for (std::string& path : FilesAside::All(file, NoteStore::UnsavedMark)) {
        struct stat aside;
        if (::stat(path.c_str(), &aside) == 0 && S_ISREG(aside.st_mode) &&
            (!notes || NewerThan(aside, *notes)))
            untold.push_back(std::move(path));
    }
    return untold;
}
