/*
 * Writes text to a hidden file beside the target and swaps it in only on Commit. A writer
 * destroyed without Commit deletes its hidden file, so the old contents stay. The constructor
 * creates the file and copies the target's permissions, Write and WriteLine append through stdio,
 * and Commit flushes, syncs, closes and renames.
 */
#include "platform/system/ReplacingTextWriter.h"

#include "platform/system/FileReplacement.h"
#include "platform/system/IoError.h"
#include "platform/system/Text.h"
#include "platform/system/TextWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReplacingTextWriter::ReplacingTextWriter(const FileLocation& location, const std::string& mark)
    : target_(location.NativePath()), final_(FileReplacement::Target(target_)) {
    // 0666 less the user's umask, as a newly made file would have.
    const int fd = FileReplacement::CreateBeside(final_, mark, O_WRONLY, 0666, temporary_);
    if (fd < 0) {
        temporary_.clear();
        throw IoError::FromErrno("cannot create " + QuotedText(target_));
    }
    // A file that is replaced keeps the access the user gave it.
    if (const auto access = FileReplacement::AccessOf(final_))
        ::fchmod(fd, *access);
    file_.reset(::fdopen(fd, "wb"));
    if (!file_) {
        IoError error = IoError::FromErrno("cannot create " + QuotedText(target_));
        ::close(fd);
        throw error;
    }
}

ReplacingTextWriter::~ReplacingTextWriter() {
    // The stream is closed before the hidden file is unlinked.
    file_.reset();
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

void ReplacingTextWriter::Write(const std::string& text) {
    Write(text.data(), text.size());
}

void ReplacingTextWriter::Write(const char* bytes, std::size_t size) {
    // After Commit has released the stream, any further write fails with EBADF.
    if (!file_) {
        errno = EBADF;
        throw IoError::FromErrno("cannot write " + QuotedText(target_));
    }
    if (size != 0 && std::fwrite(bytes, 1, size, file_.get()) != size)
        throw IoError::FromErrno("cannot write " + QuotedText(target_));
}

void ReplacingTextWriter::WriteLine(const std::string& text) {
    Write(text);
    Write(LineEnd());
}

void ReplacingTextWriter::Commit() {
    if (!file_) {
        errno = EBADF;
        throw IoError::FromErrno("cannot write " + QuotedText(target_));
    }
    std::FILE* file = file_.release();
    // fflush followed by fsync puts the data on disk before the rename. errno is saved because
    // fclose may change it.
    const bool synced = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const int syncErrno = errno;
    if (std::fclose(file) != 0 || !synced) {
        if (!synced)
            errno = syncErrno;
        throw IoError::FromErrno("cannot write " + QuotedText(target_));
    }
    // When the rename fails, temporary_ is kept so the destructor deletes the hidden file.
    if (!FileReplacement::RenameOver(temporary_, final_))
        throw IoError::FromErrno("cannot replace " + QuotedText(target_));
    // Cleared after a successful rename so the destructor does not unlink the new file's old name.
    temporary_.clear();
}
