#include "compression/GzFile.h"

#include "compression/GzFileIo.h"

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace tessaly {

namespace {

constexpr uint8_t kMagic[2] = {0x1f, 0x8b};
constexpr int kNone = -1; // get_byte's answer when no byte could be taken

// Header flag bits.
constexpr int kHeaderCrc = 0x02;
constexpr int kExtraField = 0x04;
constexpr int kOrigName = 0x08;
constexpr int kComment = 0x10;
constexpr int kReserved = 0xE0;

// Returns the total as a position, or -1 when it does not fit the 32 bits a position is given:
// a wrapped number would name another place in the data.
int32_t as_position(uint64_t total) {
    return total > INT32_MAX ? -1 : static_cast<int32_t>(total);
}

// Returns a buffer of kGzBufferSize bytes with one spare byte before it, or null.
uint8_t* new_buffer() {
    auto* mem = static_cast<uint8_t*>(malloc(kGzBufferSize + 1));
    return mem ? mem + 1 : nullptr;
}

void free_buffer(uint8_t* buf) {
    if (buf)
        free(buf - 1);
}

// --- helpers ---

// Returns nothing; sets status -3 for data that end inside a member, with zlib's text for them.
// An input failure already set stays: its cause is the better answer.
void cut_short(gz_stream* s) {
    if (s->status == Z_ERRNO)
        return;
    s->status = Z_DATA_ERROR;
    s->stream.msg = const_cast<char*>("unexpected end of file");
}

// Returns the next input byte, or kNone at the end. Refills in_buf when empty; on an empty
// refill sets at_end and, for a non-zero read status, status -1.
int get_byte(gz_stream* s) {
    if (s->at_end)
        return kNone;
    if (s->stream.avail_in == 0) {
        uint32_t n = kGzBufferSize;
        int32_t st = s->read_fn(s, s->in_buf, &n);
        if (n == 0) {
            s->at_end = 1;
            if (st != 0)
                s->status = Z_ERRNO;
            return kNone;
        }
        s->stream.avail_in = n;
        s->stream.next_in = s->in_buf;
    }
    s->stream.avail_in--;
    return *s->stream.next_in++;
}

// Puts one byte back before the buffered input. The spare byte before in_buf makes room when
// the byte came from the previous refill.
void unget_byte(gz_stream* s, uint8_t c) {
    *--s->stream.next_in = c;
    s->stream.avail_in++;
}

// Returns a 32-bit little-endian value from the input; a missing fourth byte sets status -3.
uint32_t get_long(gz_stream* s) {
    uint32_t x = 0;
    int c = 0;
    for (int i = 0; i < 4; i++) {
        c = get_byte(s);
        x |= static_cast<uint32_t>(c & 0xff) << (8 * i);
    }
    if (c == kNone)
        cut_short(s);
    return x;
}

// Writes a 32-bit value little-endian; a short write sets status -1.
void put_long(gz_stream* s, uint32_t x) {
    uint8_t bytes[4] = {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)};
    if (s->write_fn(s, bytes, 4) != 4)
        s->status = Z_ERRNO;
}

// Returns the next header byte as get_byte does; adds a real byte to the header's CRC.
int header_byte(gz_stream* s, uint32_t* header_crc) {
    int c = get_byte(s);
    if (c != kNone) {
        const Bytef b = static_cast<Bytef>(c);
        *header_crc = static_cast<uint32_t>(crc32(*header_crc, &b, 1));
    }
    return c;
}

// Returns nothing; skips header bytes up to and including a zero byte, or to the end.
void skip_text(gz_stream* s, uint32_t* header_crc) {
    int c;
    while ((c = header_byte(s, header_crc)) != 0 && c != kNone) {
    }
}

// Reads and checks a gzip header, at the start of the source or after a member (status 1).
// Changes status (0 for a header or plain data; 1 when the data end cleanly; -3 for a bad or
// cut-short header; an input failure stays), pass_through, at_end and the buffered input.
void check_header(gz_stream* s) {
    const bool after_member = s->status == Z_STREAM_END;
    uint32_t header_crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
    int taken[2];
    for (int len = 0; len < 2; len++) {
        int c = header_byte(s, &header_crc);
        if (c == kMagic[len]) {
            taken[len] = c;
            continue;
        }
        if (c != kNone)
            unget_byte(s, static_cast<uint8_t>(c));
        if (len != 0)
            unget_byte(s, static_cast<uint8_t>(taken[0]));
        if (s->status == Z_ERRNO)
            return;
        if (!after_member) {
            // Plain data, even a lone 0x1F, are delivered unchanged; no byte at all is the end.
            s->pass_through = c != kNone || len != 0;
            s->status = s->pass_through ? Z_OK : Z_STREAM_END;
        } else if (c == kNone && len != 0) {
            cut_short(s); // the next member's magic begins and the data stop
        } else if (c != kNone) {
            // Bytes after a member that begin no header are not delivered: the data end there.
            s->at_end = 1;
        }
        return;
    }

    int method = header_byte(s, &header_crc);
    int flags = header_byte(s, &header_crc);
    if (method == kNone || flags == kNone) {
        cut_short(s);
        return;
    }
    if (method != Z_DEFLATED || (flags & kReserved) != 0) {
        s->status = Z_DATA_ERROR;
        return;
    }
    for (int len = 0; len < 6; len++)
        (void)header_byte(s, &header_crc);

    if (flags & kExtraField) {
        unsigned len = static_cast<unsigned>(header_byte(s, &header_crc) & 0xff);
        len |= static_cast<unsigned>(header_byte(s, &header_crc) & 0xff) << 8;
        while (len-- != 0 && header_byte(s, &header_crc) != kNone) {
        }
    }
    if (flags & kOrigName)
        skip_text(s, &header_crc);
    if (flags & kComment)
        skip_text(s, &header_crc);
    unsigned stored_crc = 0;
    if (flags & kHeaderCrc) {
        stored_crc = static_cast<unsigned>(get_byte(s) & 0xff);
        stored_crc |= static_cast<unsigned>(get_byte(s) & 0xff) << 8;
    }
    if (s->at_end)
        cut_short(s);
    else if ((flags & kHeaderCrc) && stored_crc != (header_crc & 0xffff))
        s->status = Z_DATA_ERROR;
    else
        s->status = Z_OK;
}

// Returns the answer of freeing: the end of the zlib state, -1 for a failed file close, or the
// stream's own negative status. Frees the handle and all it holds.
int32_t destroy(gz_stream* s) {
    if (!s)
        return Z_STREAM_ERROR;
    int32_t err = Z_OK;
    free(s->message);
    if (s->stream.state != nullptr) {
        if (s->mode == 'w')
            err = deflateEnd(&s->stream);
        else if (s->mode == 'r')
            err = inflateEnd(&s->stream);
    }
    if (s->file && fclose(s->file) != 0)
        err = Z_ERRNO;
    if (s->status < 0)
        err = s->status;
    free_buffer(s->in_buf);
    free_buffer(s->out_buf);
    free(s->path);
    free(s);
    return err;
}

// Returns 0, or the failing status; -1 after a short write, now or before. Runs deflate with the
// flush mode until it has nothing more to give, writing out_buf whenever it holds output.
// Changes status.
int32_t do_flush(gz_stream* s, int flush) {
    if (s->status < 0)
        return s->status; // output already lost stays lost: the data could not be decoded
    bool done = false;
    s->stream.avail_in = 0;
    for (;;) {
        uint32_t len = kGzBufferSize - s->stream.avail_out;
        if (len != 0) {
            if (s->write_fn(s, s->out_buf, len) != len) {
                s->status = Z_ERRNO;
                return Z_ERRNO;
            }
            s->stream.next_out = s->out_buf;
            s->stream.avail_out = kGzBufferSize;
        }
        if (done)
            break;
        s->status = deflate(&s->stream, flush);
        // A second flush in a row has nothing to produce; that is no failure.
        if (len == 0 && s->status == Z_BUF_ERROR)
            s->status = Z_OK;
        done = s->stream.avail_out != 0 || s->status == Z_STREAM_END;
        if (s->status != Z_OK && s->status != Z_STREAM_END)
            break;
    }
    return s->status == Z_STREAM_END ? Z_OK : s->status;
}

// Returns the offset skipped to, or -1 when the data end first. Reads forward through out_buf.
int32_t skip_forward(gz_stream* s, int64_t distance) {
    if (distance != 0 && !s->out_buf) {
        s->out_buf = new_buffer();
        if (!s->out_buf)
            return -1;
    }
    while (distance > 0) {
        uint32_t size = distance < kGzBufferSize ? static_cast<uint32_t>(distance) : kGzBufferSize;
        int32_t got = ezread(s, s->out_buf, size);
        if (got <= 0)
            return -1;
        distance -= got;
    }
    return as_position(s->stream.total_out);
}

} // namespace

int32_t rewind_reader(gz_stream* s) {
    int32_t moved = s->seek_fn(s, s->data_start);
    if (moved < 0)
        return moved;
    s->status = Z_OK;
    s->at_end = 0;
    s->stream.avail_in = 0;
    s->stream.next_in = s->in_buf;
    s->crc = crc32(0L, Z_NULL, 0);
    if (s->data_start != 0)
        (void)inflateReset(&s->stream);
    // Plain input has no inflate state to reset, but its position starts again as well.
    s->stream.total_in = s->stream.total_out = 0;
    s->stream.msg = nullptr;
    s->member_start = 0;
    return moved;
}

namespace {

// Returns a copy of the text, or null.
char* copy_text(const char* text) {
    size_t n = strlen(text) + 1;
    auto* copy = static_cast<char*>(malloc(n));
    if (copy)
        memcpy(copy, text, n);
    return copy;
}

} // namespace

gz_stream* ez_open(const char* path, const char* mode, gzhost::Object writer, gzhost::Object reader,
                   gzhost::WriteMethod writer_write, bool header) {
    if (!path || !mode)
        return nullptr;
    auto* s = static_cast<gz_stream*>(calloc(1, sizeof(gz_stream)));
    if (!s)
        return nullptr;
    s->crc = crc32(0L, Z_NULL, 0);
    s->no_header = header ? 0 : 1;
    s->path = copy_text(path);
    if (!s->path) {
        destroy(s);
        return nullptr;
    }

    int level = 6;
    int strategy = Z_DEFAULT_STRATEGY;
    char fmode[80];
    char* m = fmode;
    for (const char* p = mode; *p && m != fmode + sizeof(fmode) - 1; p++) {
        if (*p == 'r')
            s->mode = 'r';
        if (*p == 'w' || *p == 'a')
            s->mode = 'w';
        if (*p >= '0' && *p <= '9')
            level = *p - '0';
        else if (*p == 'f')
            strategy = Z_FILTERED;
        else if (*p == 'h')
            strategy = Z_HUFFMAN_ONLY;
        else
            *m++ = *p;
    }
    *m = '\0';
    if (s->mode != 'r' && s->mode != 'w') {
        destroy(s);
        return nullptr;
    }

    int err;
    if (s->mode == 'w') {
        err = deflateInit2(&s->stream, level, Z_DEFLATED, -MAX_WBITS, 8, strategy);
        s->out_buf = new_buffer();
        s->stream.next_out = s->out_buf;
    } else {
        s->in_buf = new_buffer();
        s->stream.next_in = s->in_buf;
        err = inflateInit2(&s->stream, -MAX_WBITS);
    }
    if (err != Z_OK || (s->mode == 'w' ? !s->out_buf : !s->in_buf)) {
        destroy(s);
        return nullptr;
    }
    s->stream.avail_out = kGzBufferSize;

    if (s->mode == 'w') {
        if (writer) {
            s->writer = writer;
            s->writer_write = writer_write;
            s->write_fn = FileWriteInterface;
            s->seek_fn = FileSeekInterface;
            if (!writer_write) {
                destroy(s);
                return nullptr;
            }
        } else {
            s->write_fn = FileWrite;
            s->seek_fn = FileSeek;
            s->file = FileOpenForWriting(path, fmode);
            if (!s->file) {
                destroy(s);
                return nullptr;
            }
            // Appending writes from the file's end: the count is its position, as it is there.
            if (strchr(fmode, 'a')) {
                const off_t end = lseek(fileno(s->file), 0, SEEK_END);
                s->file_count = end > 0 ? int64_t{end} : 0;
            }
        }
    } else if (reader) {
        s->reader_count = 0;
        s->reader = reader;
        s->read_fn = FileReadInterface;
        s->seek_fn = FileSeekInterface;
        s->reader_read = gzhost::FindRead(reader);
        s->reader_last_error = gzhost::FindLastError(reader);
        if (!s->reader_read || !s->reader_last_error) {
            destroy(s);
            return nullptr;
        }
    } else {
        s->read_fn = FileRead;
        s->seek_fn = FileSeek;
        s->file = fopen(path, fmode);
        if (!s->file) {
            destroy(s);
            return nullptr;
        }
    }

    if (s->mode == 'w') {
        if (!s->no_header) {
            static const uint8_t kHeader[10] = {0x1f, 0x8b, Z_DEFLATED, 0, 0, 0, 0, 0, 0, 3};
            // A header that cannot go out leaves data nobody can read: the writer fails.
            if (s->write_fn(s, kHeader, sizeof(kHeader)) != sizeof(kHeader))
                s->status = Z_ERRNO;
            s->data_start = 10;
        }
    } else {
        check_header(s);
        s->data_start = ezsource_count(s) - s->stream.avail_in;
    }
    return s;
}

int32_t ezread(gz_stream* s, void* dest, uint32_t count) {
    if (!s || s->mode != 'r')
        return Z_STREAM_ERROR;
    if (s->status == Z_DATA_ERROR || s->status == Z_ERRNO)
        return -1;
    if (s->status == Z_STREAM_END)
        return 0;
    if (count > INT32_MAX)
        count = INT32_MAX;

    auto* next_out = static_cast<uint8_t*>(dest);
    uint8_t* start = next_out; // the bytes from here on are not yet in crc
    s->stream.next_out = next_out;
    s->stream.avail_out = count;

    while (s->stream.avail_out != 0) {
        if (s->pass_through) {
            uint32_t n = s->stream.avail_in;
            if (n > s->stream.avail_out)
                n = s->stream.avail_out;
            if (n > 0) {
                memcpy(s->stream.next_out, s->stream.next_in, n);
                s->stream.next_out += n;
                s->stream.next_in += n;
                s->stream.avail_out -= n;
                s->stream.avail_in -= n;
            }
            if (s->stream.avail_out > 0) {
                uint32_t wanted = s->stream.avail_out;
                int32_t st = s->read_fn(s, s->stream.next_out, &wanted);
                s->stream.next_out += wanted;
                s->stream.avail_out -= wanted;
                // A source that fails has not ended: plain data cut short by it must not read
                // as whole, so its failure stays as it does for compressed data.
                if (wanted == 0 && st != 0) {
                    s->status = Z_ERRNO;
                    s->at_end = 1;
                }
            }
            uint32_t delivered = count - s->stream.avail_out;
            s->stream.total_in += delivered;
            s->stream.total_out += delivered;
            if (delivered == 0)
                s->at_end = 1;
            break;
        }
        if (s->stream.avail_in == 0 && !s->at_end) {
            uint32_t n = kGzBufferSize;
            int32_t st = s->read_fn(s, s->in_buf, &n);
            s->stream.avail_in = n;
            s->stream.next_in = s->in_buf;
            if (n == 0) {
                s->at_end = 1;
                if ((st & 0xffff) != 0) {
                    s->status = Z_ERRNO;
                    break;
                }
            }
        }
        s->status = inflate(&s->stream, Z_NO_FLUSH);
        // Room for output, no input left and none to come: the member was cut short.
        if (s->at_end && s->stream.avail_out != 0 &&
            (s->status == Z_OK || s->status == Z_BUF_ERROR))
            cut_short(s);

        if (s->status == Z_STREAM_END) {
            s->crc = crc32(s->crc, start, static_cast<uInt>(s->stream.next_out - start));
            start = s->stream.next_out;
            // The trailer: CRC-32 and length modulo 2^32 of the member. A cut one is an error
            // get_long has already set.
            uint32_t stored_crc = get_long(s);
            uint32_t stored_length = s->status == Z_STREAM_END ? get_long(s) : 0;
            const bool whole = s->status == Z_STREAM_END;
            const auto length = static_cast<uint32_t>(s->stream.total_out - s->member_start);
            if (whole && (stored_crc != s->crc || stored_length != length)) {
                s->status = Z_DATA_ERROR;
            } else if (whole) {
                check_header(s);
                if (s->status == Z_OK) {
                    uLong total_in = s->stream.total_in;
                    uLong total_out = s->stream.total_out;
                    inflateReset(&s->stream);
                    s->stream.total_in = total_in;
                    s->stream.total_out = total_out;
                    s->member_start = total_out;
                    s->crc = crc32(0L, Z_NULL, 0);
                }
            }
        }
        if (s->status != Z_OK || s->at_end)
            break;
    }
    const auto produced = static_cast<int32_t>(count - s->stream.avail_out);
    // Plain data are not checked against a trailer, so they have no CRC to keep. A read of
    // nothing may come with no buffer, which crc32 would take for a fresh start.
    if (!s->pass_through && s->stream.next_out != start)
        s->crc = crc32(s->crc, start, static_cast<uInt>(s->stream.next_out - start));
    // A call that failed before delivering anything says so, rather than passing for the end.
    if (produced == 0 && (s->status == Z_ERRNO || s->status == Z_DATA_ERROR))
        return -1;
    return produced;
}

int32_t ezwrite(gz_stream* s, const void* bytes, uint32_t count) {
    if (!s || s->mode != 'w')
        return Z_STREAM_ERROR;
    // After lost output nothing more is taken: what follows could not be decoded anyway.
    if (s->status < 0)
        return 0;
    if (count > INT32_MAX)
        count = INT32_MAX;
    s->stream.next_in = static_cast<Bytef*>(const_cast<void*>(bytes));
    s->stream.avail_in = count;
    while (s->stream.avail_in != 0) {
        if (s->stream.avail_out == 0) {
            s->stream.next_out = s->out_buf;
            if (s->write_fn(s, s->out_buf, kGzBufferSize) != kGzBufferSize) {
                s->status = Z_ERRNO;
                break;
            }
            s->stream.avail_out = kGzBufferSize;
        }
        s->status = deflate(&s->stream, Z_NO_FLUSH);
        if (s->status != Z_OK)
            break;
    }
    // Only what deflate took belongs to the data the trailer's CRC describes.
    uint32_t accepted = count - s->stream.avail_in;
    // zlib's crc32 answers its starting value when given no buffer, whatever the CRC so far.
    if (accepted > 0)
        s->crc = crc32(s->crc, static_cast<const Bytef*>(bytes), accepted);
    s->stream.avail_in = 0;
    return static_cast<int32_t>(accepted);
}

int32_t ezflush(gz_stream* s, int flush) {
    if (!s || s->mode != 'w')
        return Z_STREAM_ERROR;
    int32_t err = do_flush(s, flush);
    if (err != Z_OK)
        return err;
    // Bytes the file could not take are lost output, as a short write is.
    if (s->file && fflush(s->file) != 0) {
        s->status = Z_ERRNO;
        return Z_ERRNO;
    }
    return Z_OK;
}

int32_t ezseek(gz_stream* s, int32_t offset, int origin) {
    if (!s || (origin != SEEK_SET && origin != SEEK_CUR) || s->status == Z_ERRNO ||
        s->status == Z_DATA_ERROR)
        return -1;

    // Positions are 32-bit; the totals count on past them, and no target may wrap.
    const int64_t current =
        static_cast<int64_t>(s->mode == 'w' ? s->stream.total_in : s->stream.total_out);
    int64_t target = offset;
    if (origin == SEEK_CUR)
        target += current;
    if (target < 0 || target > INT32_MAX)
        return -1;

    if (s->mode == 'w') {
        if (target < current)
            return -1; // a writer never moves backwards
        int64_t distance = target - current;
        if (distance > 0 && !s->in_buf) {
            s->in_buf = new_buffer();
            if (!s->in_buf)
                return -1;
            memset(s->in_buf, 0, kGzBufferSize);
        }
        while (distance > 0) {
            uint32_t size =
                distance < kGzBufferSize ? static_cast<uint32_t>(distance) : kGzBufferSize;
            int32_t taken = ezwrite(s, s->in_buf, size);
            if (taken <= 0)
                return -1;
            distance -= taken;
        }
        return as_position(s->stream.total_in);
    }

    if (target == current)
        return static_cast<int32_t>(target); // asking the position moves nothing

    if (s->pass_through) {
        // A source that can move is moved, and only then is its read-ahead dropped. One that
        // cannot (a host object) is read forward; backwards it refuses and keeps its data.
        if (s->seek_fn(s, target) >= 0) {
            s->stream.avail_in = 0;
            s->stream.next_in = s->in_buf;
            s->stream.total_in = s->stream.total_out = static_cast<uLong>(target);
            // Data may follow the new position again, even after the source had ended.
            s->at_end = 0;
            return static_cast<int32_t>(target);
        }
        if (target < current)
            return -1;
        return skip_forward(s, target - current);
    }

    if (target >= current)
        return skip_forward(s, target - current);
    if (rewind_reader(s) < 0)
        return -1;
    return skip_forward(s, target);
}

int32_t eztell(gz_stream* s) {
    return ezseek(s, 0, SEEK_CUR);
}

int32_t ezeof(gz_stream* s) {
    if (!s || s->mode != 'r')
        return 0;
    // Plain input ends when the source has and nothing read ahead is left to deliver; gzip data
    // end with any status but 0: the end of the data, or an error that stays.
    if (s->pass_through)
        return (s->at_end && s->stream.avail_in == 0) || s->status != Z_OK;
    return s->status != Z_OK;
}

int64_t ezsource_count(const gz_stream* s) {
    return s->reader ? s->reader_count : s->file_count;
}

int32_t ezclose(gz_stream* s, uint32_t* uncompressed, uint32_t* compressed, uint32_t* crc) {
    if (!s)
        return Z_STREAM_ERROR;
    if (s->mode != 'w')
        return destroy(s);
    if (do_flush(s, Z_FINISH) != Z_OK)
        return destroy(s);
    // The sizes modulo 2^32, as the trailer and the 32-bit out-values hold them.
    const uint32_t size = static_cast<uint32_t>(s->stream.total_in);
    const uint32_t packed = static_cast<uint32_t>(s->stream.total_out);
    const uint32_t sum = s->crc;
    if (!s->no_header) {
        put_long(s, sum);
        put_long(s, size);
    }
    // A failed close of the file can lose the last bytes: the caller keeps its old figures.
    int32_t err = destroy(s);
    if (err == Z_OK) {
        if (uncompressed)
            *uncompressed = size;
        if (compressed)
            *compressed = packed;
        if (crc)
            *crc = sum;
    }
    return err;
}

} // namespace tessaly
