#pragma once

// The gz-file layer: one compressed stream, written (deflate) or read (inflate), on a stdio file
// or on host objects. It speaks the gzip member format when its header is on and bare raw
// deflate when it is off; a reader recognises a gzip header by itself and passes any other
// input through unchanged. Every operation answers negative values for failure and never throws.

#include "compression/GzHost.h"

#include <cstdint>
#include <cstdio>
#include <zlib.h>

namespace tessaly {

constexpr unsigned kGzBufferSize = 16384;

struct gz_stream;

// Read function: fills at most *count bytes, stores the count delivered and answers a status
// (looked at only when nothing came). Write function: answers the bytes written. Seek
// function: positions the source at an absolute offset, answers 0 or more on success.
using GzReadFn = int32_t (*)(gz_stream* s, uint8_t* dest, uint32_t* count);
using GzWriteFn = uint32_t (*)(gz_stream* s, const uint8_t* bytes, uint32_t count);
using GzSeekFn = int32_t (*)(gz_stream* s, int64_t offset);

struct gz_stream {
    // zlib state; its running totals are the stream's positions. They count on past 4 GiB, but a
    // position is answered only while it fits the 32 bits callers are given.
    z_stream stream;
    int32_t status; // last zlib code or -1 for an I/O failure; an error stays once set
    int32_t at_end; // reading: the source delivered nothing more

    // Staging. in_buf has one spare byte before it so that the header check can always put
    // back the bytes it took, even across a refill.
    FILE* file;       // the open file, or null on host objects
    uint8_t* in_buf;  // reading: input read ahead; writing: zeros for forward seeks
    uint8_t* out_buf; // writing: output waiting to go out; reading: sink for forward seeks

    // Data.
    uint32_t crc;          // CRC-32 of the uncompressed data (of the current member when reading)
    char* message;         // last text built by gzerror
    char* path;            // copy of the path; "writer" or "reader" for host objects
    int32_t pass_through;  // reading: the input has no gzip header and is delivered unchanged
    char mode;             // 'r' or 'w'
    int64_t data_start;    // reading: where the deflate data begin; writing: 10 or 0
    uint64_t member_start; // reading: total out where the current member began

    // Input and output, chosen once at open.
    gzhost::Object writer;
    gzhost::Object reader;
    GzWriteFn write_fn;
    GzSeekFn seek_fn;
    GzReadFn read_fn;
    gzhost::WriteMethod writer_write;
    gzhost::ReadMethod reader_read;
    gzhost::LastErrorMethod reader_last_error;
    int64_t reader_count; // bytes taken from the reader object so far
    // Bytes taken from or given to the file so far, moved by seeks: the counts stand even where
    // the file's position cannot be asked, as on a pipe.
    int64_t file_count;
    uint8_t no_header; // writing: neither gzip header nor trailer
};

// Opens a stream; "r" reads, "w" or "a" writes, a digit sets the level, 'f' and 'h' the
// strategy. With a writer or reader object the path is only a label. Null on any failure.
gz_stream* ez_open(const char* path, const char* mode, gzhost::Object writer, gzhost::Object reader,
                   gzhost::WriteMethod writer_write, bool header);

// Returns the bytes delivered, 0 at the end, -1 once the stream is in error (a call that fails
// after delivering bytes answers them, and the failure stays), -2 when not reading.
int32_t ezread(gz_stream* s, void* dest, uint32_t count);
int32_t ezwrite(gz_stream* s, const void* bytes, uint32_t count);
int32_t ezflush(gz_stream* s, int flush);
// Origin 0 from the start, 1 from the current position; answers the new position or -1, also
// for a position past 2^31 - 1. A refused seek leaves the stream as it was.
int32_t ezseek(gz_stream* s, int32_t offset, int origin);
int32_t eztell(gz_stream* s);
// Reading: 1 once no more data can come (the end, or an error that stays), else 0.
int32_t ezeof(gz_stream* s);
// Frees the handle in every case; the out-values are filled only when a writer finished and
// everything, the file's close included, succeeded.
int32_t ezclose(gz_stream* s, uint32_t* uncompressed, uint32_t* compressed, uint32_t* crc);
// Returns the bytes taken from the source (reading) or given to the destination (writing) so
// far, the gzip header included.
int64_t ezsource_count(const gz_stream* s);

int ezgetc(gz_stream* s);
char* ezgets(gz_stream* s, char* buf, int size);
int ezputc(gz_stream* s, int c);
int32_t ezputs(gz_stream* s, const char* text);
int gzprintf(gz_stream* s, const char* format, ...) __attribute__((format(printf, 2, 3)));
int gzsetparams(gz_stream* s, int level, int strategy);
int gzrewind(gz_stream* s);
const char* gzerror(gz_stream* s, int* status);

} // namespace tessaly
