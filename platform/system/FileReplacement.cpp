/*
 * Supplies the steps of a replace-by-rename write. Target finds the real file behind links, and
 * CreateBeside makes an exclusive hidden file next to it, named by RandomName. AccessOf reads the
 * permissions to copy over, and RenameOver swaps the new file in and syncs its folder.
 * ReplacingTextWriter calls them in that order.
 */
#include "platform/system/FileReplacement.h"

#include "platform/system/FileLocation.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

std::string FileReplacement::Target(const std::string& path) {
    std::string at = path;
    // As many links in a row as the system itself follows.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status;
        // A path that is missing or is not a link ends the walk as it stands.
        if (::lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return at;
        char resolved[PATH_MAX];
        // realpath succeeds only when the whole chain resolves, and then gives the absolute path
        // of the final file.
        if (::realpath(at.c_str(), resolved))
            return resolved;
        // A link whose file is missing: the write makes that file, as writing through the link
        // would.
        const ssize_t length = ::readlink(at.c_str(), resolved, sizeof resolved - 1);
        if (length <= 0)
            return at;
        const std::string named(resolved, static_cast<std::size_t>(length));
        // A relative link target is read from the link's own folder: "/a/link" pointing to "x"
        // gives "/a/x".
        at = named.front() == '/' ? named : FileLocation(at).Parent().Child(named).NativePath();
    }
    return at;
}

std::string FileReplacement::RandomName(const std::string& target, const std::string& mark) {
    // One generator is shared by all calls and seeded once.
    static std::mt19937 random{std::random_device{}()};
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const FileLocation file(target);
    // Target "/home/u/notes.txt" with mark ".save-" gives "/home/u/.notes.txt.save-" followed by
    // six random characters.
    std::string name = "." + file.Name() + mark;
    for (std::size_t i = 0; i < RandomLength; ++i)
        name += letters[random() % (sizeof letters - 1)];
    return file.Parent().Child(name).NativePath();
}

int FileReplacement::CreateBeside(const std::string& target, const std::string& mark, int flags,
                                  mode_t mode, std::string& path) {
    for (int attempt = 0;; ++attempt) {
        path = RandomName(target, mark);
        const int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // Only a taken name is retried. Any other error, or the 101st attempt, returns at once.
        if (fd >= 0 || errno != EEXIST || attempt == 100)
            return fd;
    }
}

std::optional<mode_t> FileReplacement::AccessOf(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // Keeps the permission bits plus setuid, setgid and sticky, and drops the file-type bits.
    return status.st_mode & 07777;
}

bool FileReplacement::RenameOver(const std::string& written, const std::string& target) {
    if (::rename(written.c_str(), target.c_str()) != 0)
        return false;
    // A rename changes the folder's entries, so syncing the folder is what makes the new name
    // durable.
    const int folder = ::open(FileLocation(target).Parent().NativePath().c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}
