#include "platform/drawing/PrintedFile.h"

#include "platform/system/FileReplacement.h"
#include "platform/system/IoError.h"
#include "platform/system/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tells the hidden files of a print from those of the program's other replacements.
const char* const kMark = ".printing-";

// A hidden name beside `target` that nothing holds: GTK makes the file itself, and would go
// through a temporary of its own (left behind by a quit) if it found one there already.
std::string FreeNameBeside(const std::string& target) {
    std::string name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = FileReplacement::RandomName(target, kMark);
        struct stat status;
        if (::lstat(name.c_str(), &status) != 0 && errno == ENOENT)
            break;
    }
    return name;
}

} // namespace

PrintedFile::PrintedFile(const std::string& chosen)
    : chosen_(chosen), final_(FileReplacement::Target(chosen)), written_(FreeNameBeside(final_)) {}

PrintedFile::~PrintedFile() {
    Discard();
}

void PrintedFile::Commit() {
    if (written_.empty()) {
        errno = ENOENT;
        throw IoError::FromErrno("cannot write " + QuotedText(chosen_));
    }
    // GTK closes the file it wrote, but puts nothing on disk.
    const int fd = ::open(written_.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int syncErrno = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced) {
        Discard();
        throw IoError::FromNumber("cannot write " + QuotedText(chosen_), syncErrno);
    }
    // A file that is replaced keeps the access the user gave it.
    if (const auto access = FileReplacement::AccessOf(final_))
        ::chmod(written_.c_str(), *access);
    if (!FileReplacement::RenameOver(written_, final_)) {
        const int renameErrno = errno;
        Discard();
        throw IoError::FromNumber("cannot replace " + QuotedText(chosen_), renameErrno);
    }
    written_.clear();
}

std::string PrintedFile::AsChosen(const std::string& message) const {
    return written_.empty() ? message : ReplaceAllText(message, written_, chosen_);
}

void PrintedFile::Discard() {
    if (!written_.empty())
        ::unlink(written_.c_str());
    written_.clear();
}
