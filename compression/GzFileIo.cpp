#include "compression/GzFileIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The two sets of input and output functions a stream chooses from when it opens: one for stdio
// files, one for host objects.

namespace tessaly {

// Returns 0 when bytes came, else the file's error indicator; sets *count to the bytes read and
// counts them in file_count.
int32_t FileRead(gz_stream* s, uint8_t* dest, uint32_t* count) {
    size_t n = fread(dest, 1, *count, s->file);
    *count = static_cast<uint32_t>(n);
    s->file_count += static_cast<int64_t>(n);
    return n > 0 ? 0 : ferror(s->file);
}

namespace {

// Returns whether an existing entry may be written over: a regular file that someone may write.
// The write bits matter even to a process that could ignore them, such as one running as root.
bool may_write_over(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

} // namespace

FILE* FileOpenForWriting(const char* path, const char* fmode) {
    struct stat st;
    const bool existed = stat(path, &st) == 0;
    if (existed && !may_write_over(st)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        return nullptr;
    }
    const bool append = strchr(fmode, 'a') != nullptr;
    // Without O_NONBLOCK a FIFO put in place meanwhile would hold the open until a reader came.
    int fd =
        open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : 0), 0666);
    if (fd < 0)
        return nullptr;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (!append && ftruncate(fd, 0) != 0) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, fmode);
    if (!file)
        close(fd);
    return file;
}

// Returns the bytes written; counts them in file_count.
uint32_t FileWrite(gz_stream* s, const uint8_t* bytes, uint32_t count) {
    size_t n = fwrite(bytes, 1, count, s->file);
    s->file_count += static_cast<int64_t>(n);
    return static_cast<uint32_t>(n);
}

// Returns 0 once the file stands at the offset, which file_count then holds; -1 otherwise.
int32_t FileSeek(gz_stream* s, int64_t offset) {
    if (fseeko(s->file, offset, SEEK_SET) != 0)
        return -1;
    s->file_count = offset;
    return 0;
}

// Returns the reader's LastError after one Read; copies what came and counts it in
// reader_count. More bytes than asked for is a failure of the reader (-21090).
int32_t FileReadInterface(gz_stream* s, uint8_t* dest, uint32_t* count) {
    gzhost::String text = s->reader_read(s->reader, *count);
    int32_t error = static_cast<int32_t>(s->reader_last_error(s->reader));
    if (!text) {
        *count = 0;
        return error;
    }
    const char* bytes = nullptr;
    size_t length = 0;
    if (!gzhost::StringBytes(text, &bytes, &length))
        length = 0;
    if (length > *count) {
        gzhost::ReleaseString(text);
        *count = 0;
        return -21090;
    }
    if (length > 0)
        memcpy(dest, bytes, length);
    gzhost::ReleaseString(text);
    *count = static_cast<uint32_t>(length);
    s->reader_count += static_cast<int64_t>(length);
    return error;
}

// Returns count once the block went to the writer's Write as one host string; 0 when the host
// could not make that string, so the lost block counts as a failed write.
uint32_t FileWriteInterface(gz_stream* s, const uint8_t* bytes, uint32_t count) {
    gzhost::String text = gzhost::BuildString(bytes, count);
    if (!text)
        return 0;
    s->writer_write(s->writer, text);
    gzhost::ReleaseString(text);
    return count;
}

// Returns -1: a host object cannot be repositioned.
int32_t FileSeekInterface(gz_stream*, int64_t) {
    return -1;
}

} // namespace tessaly
