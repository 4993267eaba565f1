#include "store/DatabaseFileCopy.h"

#include "platform/system/DatabaseError.h"
#include "platform/system/FileReplacement.h"
#include "platform/system/IoError.h"
#include "platform/system/Text.h"
#include "store/Database.h"
#include "store/NoteStore.h"
#include "store/ReplacedFile.h"
#include "store/Statement.h"
#include "store/WriteLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes the file `source` holds, read through SQLite's own handle of it under its lock, into the
// new file `copy` (made exclusively), and puts it on disk. Raises IoError; nothing is left then.
void CopyLocked(const WriteLock& source, const std::string& copy) {
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        throw IoError::FromErrno("cannot create " + QuotedText(copy));
    auto fail = [&](int number) {
        ::close(fd);
        ::unlink(copy.c_str());
        throw IoError::FromNumber("cannot copy to " + QuotedText(copy), number);
    };
    const long size = source.FileSize();
    if (size < 0)
        fail(EIO);
    char buffer[64 * 1024];
    for (long offset = 0; offset < size;) {
        const int count = static_cast<int>(std::min<long>(sizeof buffer, size - offset));
        if (!source.ReadBytes(buffer, count, offset))
            fail(EIO);
        for (int done = 0; done < count;) {
            const ssize_t put = ::write(fd, buffer + done, static_cast<size_t>(count - done));
            if (put < 0 && errno != EINTR)
                fail(errno);
            if (put > 0)
                done += static_cast<int>(put);
        }
        offset += count;
    }
    if (::fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0) {
        const int number = errno;
        ::unlink(copy.c_str());
        throw IoError::FromNumber("cannot copy to " + QuotedText(copy), number);
    }
}

} // namespace

void DatabaseFileCopy::ReplaceWithCopy(const FileLocation& source, const FileLocation& target) {
    // A link stays a link: the file it names is the one replaced.
    const FileLocation replaced(FileReplacement::Target(target.NativePath()));
    // A hidden name of the program's own, so an interrupted copy never looks like a database and
    // is cleared at the next start when it lies in the data folder.
    FileLocation temporary(ReplacedFile::FreshTemporary(replaced.NativePath()));
    {
        // A database is copied under SQLite's lock on it, and read through SQLite's own handle (a
        // descriptor of ours closed would end that lock): bytes taken while another program is in
        // the middle of a write would make a damaged copy, and a log SQLite keeps beside the file
        // would be left out of it. Let go once copied: other programs may read it meanwhile.
        const std::unique_ptr<WriteLock> reading =
            WriteLock::Required(source.NativePath(), source.NativePath());
        for (int attempt = 0;; ++attempt) {
            try {
                if (reading)
                    CopyLocked(*reading, temporary.NativePath());
                else
                    source.CopyFileTo(temporary); // exclusive create, written and synced
                break;
            } catch (const IoError& error) {
                if (error.Number() != EEXIST || attempt == 100) {
                    // Told with the file the user chose, not the hidden name of its new copy.
                    throw IoError::FromNumber("cannot copy " + QuotedText(source.NativePath()) +
                                                  " to " + QuotedText(target.NativePath()),
                                              error.Number());
                }
                temporary = FileLocation(ReplacedFile::FreshTemporary(replaced.NativePath()));
            }
        }
    }
    // A file that is replaced keeps the access the user gave it (a private backup stays private).
    if (const auto access = FileReplacement::AccessOf(replaced.NativePath()))
        ::chmod(temporary.NativePath().c_str(), *access);
    // A database another program is using is left to it, as the notes file is by the rewrite.
    std::unique_ptr<WriteLock> lock;
    struct stat status;
    if (::stat(replaced.NativePath().c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        lock = WriteLock::OnDatabase(replaced.NativePath(), WriteLock::PatienceMilliseconds);
        if (lock && !lock->Taken()) {
            ::unlink(temporary.NativePath().c_str());
            throw IoError(lock->InUse(target.NativePath()), EBUSY);
        }
    } else {
        // Side files without their database are no one's; SQLite would play a journal back
        // into the copy.
        ReplacedFile::RemoveSideFiles(replaced.NativePath());
    }
    if (!FileReplacement::RenameOver(temporary.NativePath(), replaced.NativePath())) {
        IoError error = IoError::FromErrno("cannot replace " + QuotedText(target.NativePath()));
        ::unlink(temporary.NativePath().c_str());
        throw error;
    }
}

std::optional<std::string> DatabaseFileCopy::NoteDatabaseProblem(const FileLocation& file) {
    try {
        Database db(file.NativePath(), Database::Mode::ReadOnly);
        Statement query(db, NoteStore::SelectSql);
        while (query.Step()) {
        }
    } catch (const DatabaseError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

bool DatabaseFileCopy::SameFile(const FileLocation& a, const FileLocation& b) {
    struct stat sa;
    struct stat sb;
    if (::stat(a.NativePath().c_str(), &sa) != 0 || ::stat(b.NativePath().c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
