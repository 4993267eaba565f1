#pragma once

#include <cstddef>
#include <sys/resource.h>

// A disk that fills up, for the test's own process: while the object lives no file grows past
// `bytes`, and the write that would fails with EFBIG, as one on a full disk fails with ENOSPC. The
// signal the system sends for it is ignored meanwhile, as a full disk sends none. Files already
// written are not touched, so it is set once the step under test is the only one left to write.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*handler_)(int) = nullptr;
};
