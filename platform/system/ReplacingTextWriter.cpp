#include "platform/system/ReplacingTextWriter.h"

#include "platform/system/IoError.h"
#include "platform/system/TextWriter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Quoted(const std::string& path) {
    return "\u201C" + path + "\u201D";
}

// A link the user picked stays a link: the file it names is the one replaced, or made when the
// link names no file yet, as writing through the link would make it.
std::string ResolvedPath(const std::string& path) {
    std::string at = path;
    // As many links in a row as the system itself follows.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status;
        if (::lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return at;
        char resolved[PATH_MAX];
        if (::realpath(at.c_str(), resolved))
            return resolved;
        const ssize_t length = ::readlink(at.c_str(), resolved, sizeof resolved - 1);
        if (length <= 0)
            return at;
        const std::string target(resolved, static_cast<std::size_t>(length));
        at = target.front() == '/' ? target : FileLocation(at).Parent().Child(target).NativePath();
    }
    return at;
}

} // namespace

ReplacingTextWriter::ReplacingTextWriter(const FileLocation& location)
    : target_(location.NativePath()), final_(ResolvedPath(target_)) {
    static std::mt19937 random{std::random_device{}()};
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const FileLocation finalFile(final_);
    const std::string stem = finalFile.Parent().Child("." + finalFile.Name() + ".").NativePath();
    for (int attempt = 0;; ++attempt) {
        std::string name = stem;
        for (int i = 0; i < 6; ++i)
            name += letters[random() % (sizeof letters - 1)];
        // 0666 less the user's umask, as a newly made file would have.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary_ = name;
            // A file that is replaced keeps the access the user gave it.
            struct stat old;
            if (::stat(final_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
                ::fchmod(fd, old.st_mode & 07777);
            file_.reset(::fdopen(fd, "wb"));
            if (!file_) {
                IoError error = IoError::FromErrno("cannot create " + Quoted(target_));
                ::close(fd);
                throw error;
            }
            return;
        }
        if (errno != EEXIST || attempt == 100)
            throw IoError::FromErrno("cannot create " + Quoted(target_));
    }
}

ReplacingTextWriter::~ReplacingTextWriter() {
    file_.reset();
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

void ReplacingTextWriter::Write(const std::string& text) {
    Write(text.data(), text.size());
}

void ReplacingTextWriter::Write(const char* bytes, std::size_t size) {
    if (!file_) {
        errno = EBADF;
        throw IoError::FromErrno("cannot write " + Quoted(target_));
    }
    if (size != 0 && std::fwrite(bytes, 1, size, file_.get()) != size)
        throw IoError::FromErrno("cannot write " + Quoted(target_));
}

void ReplacingTextWriter::WriteLine(const std::string& text) {
    Write(text);
    Write(LineEnd());
}

void ReplacingTextWriter::Commit() {
    if (!file_) {
        errno = EBADF;
        throw IoError::FromErrno("cannot write " + Quoted(target_));
    }
    std::FILE* file = file_.release();
    const bool synced = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const int syncErrno = errno;
    if (std::fclose(file) != 0 || !synced) {
        if (!synced)
            errno = syncErrno;
        throw IoError::FromErrno("cannot write " + Quoted(target_));
    }
    if (::rename(temporary_.c_str(), final_.c_str()) != 0)
        throw IoError::FromErrno("cannot replace " + Quoted(target_));
    temporary_.clear();
    // The new name reaches the disk with its folder; a folder that cannot be synced is no
    // reason to call the written file lost.
    const int folder = ::open(FileLocation(final_).Parent().NativePath().c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}
