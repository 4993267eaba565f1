/*
 * Wraps a path string and offers pure path arithmetic (Child, Parent, Name) plus POSIX calls that
 * test or change the disk. Calls that change the disk report failures as IoError built from errno.
 * CopyFileTo owns its two descriptors through the local Descriptor guard, so every early throw
 * closes them, and it removes a half-written destination.
 */
#include "platform/system/FileLocation.h"

#include "platform/system/IoError.h"
#include "platform/system/Text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Closes a descriptor when the copy leaves its scope, whichever way it leaves.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    // Hands the descriptor out and leaves -1, so the destructor will not close it a second time
    // after an explicit close.
    int Release() { return std::exchange(fd, -1); }
};

} // namespace

FileLocation::FileLocation(std::string path) : path_(std::move(path)) {
    // Trims trailing slashes except a lone "/": "/a/b/" becomes "/a/b" and "/" stays "/".
    while (path_.size() > 1 && path_.back() == '/')
        path_.pop_back();
}

FileLocation FileLocation::Child(const std::string& name) const {
    // The root case avoids producing "//name".
    return FileLocation(path_ == "/" ? "/" + name : path_ + "/" + name);
}

FileLocation FileLocation::Parent() const {
    const auto slash = path_.rfind('/');
    // A bare name such as "notes.txt" has no slash, so its parent is the current folder ".".
    // "/etc" gives "/".
    if (slash == std::string::npos)
        return FileLocation(".");
    if (slash == 0)
        return FileLocation("/");
    return FileLocation(path_.substr(0, slash));
}

std::string FileLocation::Name() const {
    const auto slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

bool FileLocation::Exists() const {
    struct stat info;
    return ::stat(path_.c_str(), &info) == 0;
}

bool FileLocation::IsFolder() const {
    struct stat info;
    return ::stat(path_.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void FileLocation::CreateAsFolder(unsigned mode) const {
    if (::mkdir(path_.c_str(), static_cast<mode_t>(mode)) == 0)
        return;
    // mkdir also answers EEXIST when a plain file is in the way, so only an existing folder counts
    // as made.
    if (errno == EEXIST && IsFolder())
        return;
    throw IoError::FromErrno("cannot create the folder " + QuotedText(path_));
}

void FileLocation::Remove() const {
    if (std::remove(path_.c_str()) != 0)
        throw IoError::FromErrno("cannot remove " + QuotedText(path_));
}

void FileLocation::CopyFileTo(const FileLocation& destination) const {
    const std::string what =
        "cannot copy " + QuotedText(path_) + " to " + QuotedText(destination.path_);
    // Opening the source first means a missing source leaves nothing created at the destination.
    Descriptor source{::open(path_.c_str(), O_RDONLY | O_CLOEXEC)};
    if (source.fd < 0)
        throw IoError::FromErrno(what);
    Descriptor target{
        ::open(destination.path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
    if (target.fd < 0)
        throw IoError::FromErrno(what);

    // Takes errno before close and unlink can overwrite it, then deletes the partial destination.
    auto fail = [&]() -> IoError {
        IoError error = IoError::FromErrno(what);
        ::close(target.Release());
        ::unlink(destination.path_.c_str());
        return error;
    };

    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(source.fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            // An interrupted read is simply retried.
            if (errno == EINTR)
                continue;
            throw fail();
        }
        // write may take fewer bytes than asked, so this loop continues from `done` until the
        // whole chunk is written.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(target.fd, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                throw fail();
            }
            done += put;
        }
    }
    // The copy is a backup or the restored live database: it must be on disk when we say so.
    if (::fsync(target.fd) != 0)
        throw fail();
    // The guard releases the target before closing so it is not closed twice. A failing close can
    // still mean lost data, so the file is removed in that case too.
    if (::close(target.Release()) != 0) {
        IoError error = IoError::FromErrno(what);
        ::unlink(destination.path_.c_str());
        throw error;
    }
}
