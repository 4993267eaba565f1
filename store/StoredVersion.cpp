#include "store/StoredVersion.h"

#include <map>
#include <sys/stat.h>
#include <tuple>

namespace {

// Device, inode, size and modification time; all zero for a file that is not there. Not the
// change time: the user's own chmod is no change of the notes.
using Version = std::tuple<dev_t, ino_t, off_t, long, long>;

Version VersionOf(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return Version{};
    return Version{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                   status.st_mtim.tv_nsec};
}

std::map<std::string, Version>& Versions() {
    static auto* versions = new std::map<std::string, Version>();
    return *versions;
}

} // namespace

void StoredVersion::Record(const std::string& path) {
    Versions()[path] = VersionOf(path);
}

bool StoredVersion::Changed(const std::string& path) {
    auto found = Versions().find(path);
    return found != Versions().end() && found->second != VersionOf(path);
}
