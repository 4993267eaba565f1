/*
 * Builds byte, line and printf-style input and output on ezread and ezwrite, plus parameter
 * changes, rewinding and error texts. gzerror keeps its text in the stream's message field,
 * freeing the previous text on each call.
 */
#include "compression/GzFile.h"
#include "compression/GzFileIo.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

// The layer's character, line and formatted helpers, rewinding, parameters and error texts.

namespace tessaly {

int ezgetc(gz_stream* s) {
    unsigned char c;
    return ezread(s, &c, 1) == 1 ? c : -1;
}

char* ezgets(gz_stream* s, char* buf, int size) {
    if (!buf || size <= 0)
        return nullptr;
    char* b = buf;
    // Reads at most size - 1 bytes and stops after a newline, which is kept.
    while (--size > 0 && ezread(s, buf, 1) == 1 && *buf++ != '\n') {
    }
    *buf = '\0';
    // Nothing read answers null, except when size was 1: the loop then reads nothing and an empty
    // string is answered.
    return b == buf && size > 0 ? nullptr : b;
}

int ezputc(gz_stream* s, int c) {
    unsigned char cc = static_cast<unsigned char>(c);
    return ezwrite(s, &cc, 1) == 1 ? static_cast<int>(cc) : -1;
}

int32_t ezputs(gz_stream* s, const char* text) {
    return ezwrite(s, text, static_cast<uint32_t>(strlen(text)));
}

int gzprintf(gz_stream* s, const char* format, ...) {
    char buf[4096];
    va_list args;
    va_start(args, format);
    int len = vsnprintf(buf, sizeof(buf), format, args);
    va_end(args);
    if (len <= 0)
        return 0;
    // Longer output is cut at the buffer.
    if (len >= static_cast<int>(sizeof(buf)))
        len = sizeof(buf) - 1;
    return ezwrite(s, buf, static_cast<uint32_t>(len));
}

int gzsetparams(gz_stream* s, int level, int strategy) {
    if (!s || s->mode != 'w')
        return Z_STREAM_ERROR;
    if (s->status < 0)
        return s->status; // lost output stays lost; a retried block would come out twice
    // A full output buffer goes out first so deflateParams has room to finish pending input under
    // the old settings.
    if (s->stream.avail_out == 0) {
        s->stream.next_out = s->out_buf;
        if (s->write_fn(s, s->out_buf, kGzBufferSize) != kGzBufferSize)
            s->status = Z_ERRNO;
        s->stream.avail_out = kGzBufferSize;
    }
    return deflateParams(&s->stream, level, strategy);
}

int gzrewind(gz_stream* s) {
    if (!s || s->mode != 'r')
        return -1;
    return rewind_reader(s);
}

const char* gzerror(gz_stream* s, int* status) {
    if (!s) {
        if (status)
            *status = Z_STREAM_ERROR;
        return zError(Z_STREAM_ERROR);
    }
    if (status)
        *status = s->status;
    if (s->status == Z_OK)
        return "";
    // For Z_ERRNO the empty text falls through to zError.
    const char* m = s->status == Z_ERRNO ? "" : s->stream.msg;
    if (!m || *m == '\0')
        m = zError(s->status);
    free(s->message);
    // Path, ": ", text and terminator: path "reader" with a 10-character text needs 6 + 2 + 10 + 1
    // = 19 bytes.
    size_t n = strlen(s->path) + 2 + strlen(m) + 1;
    s->message = static_cast<char*>(malloc(n));
    if (!s->message)
        return zError(Z_MEM_ERROR);
    snprintf(s->message, n, "%s: %s", s->path, m);
    return s->message;
}

} // namespace tessaly
