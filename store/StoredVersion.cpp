#include "store/StoredVersion.h"

#include "store/WriteLock.h"

#include <cstdint>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// Device, inode, size, modification time and SQLite's file change counter (which every commit
// in rollback-journal mode moves on, however soon after the last one); all zero for a file that
// is not there. Not the change time: the user's own chmod is no change of the notes.
using Version = std::tuple<dev_t, ino_t, off_t, long, long, std::uint32_t>;

// The four bytes at offset 24 of the database header, as they lie. Read through the lock's own
// connection when there is one: closing any other descriptor of the file would end every POSIX
// lock the process holds on it, SQLite's included.
std::uint32_t ChangeCounter(const std::string& path, const WriteLock* lock) {
    std::uint32_t counter = 0;
    if (lock)
        return lock->ReadBytes(&counter, sizeof counter, 24) ? counter : 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    if (::pread(fd, &counter, sizeof counter, 24) != static_cast<ssize_t>(sizeof counter))
        counter = 0;
    ::close(fd);
    return counter;
}

Version VersionOf(const std::string& path, const WriteLock* lock) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return Version{};
    return Version{status.st_dev,         status.st_ino,          status.st_size,
                   status.st_mtim.tv_sec, status.st_mtim.tv_nsec, ChangeCounter(path, lock)};
}

std::map<std::string, Version>& Versions() {
    static auto* versions = new std::map<std::string, Version>();
    return *versions;
}

} // namespace

void StoredVersion::Record(const std::string& path) {
    Versions()[path] = VersionOf(path, nullptr);
}

bool StoredVersion::Changed(const std::string& path, const WriteLock* lock) {
    auto found = Versions().find(path);
    return found != Versions().end() && found->second != VersionOf(path, lock);
}
