// libFuzzer target for the gz-file layer's reader. The input is split into a few control bytes
// (how many bytes the source hands out per Read, how much each read asks for, where to seek)
// and the source itself, served through the same host-object path a ZStreamReader uses.

#include "compression/GzFile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Source {
    const uint8_t* data;
    size_t size;
    size_t pos;
    size_t piece; // at most this many bytes per Read; 0 = as many as asked
};

struct Text {
    std::string bytes;
};

HostString ReadSource(HostObject self, int64_t count) {
    auto* src = reinterpret_cast<Source*>(self);
    size_t n = std::min<size_t>(size_t(count), src->size - src->pos);
    if (src->piece != 0)
        n = std::min(n, src->piece);
    auto* text = new Text{std::string(reinterpret_cast<const char*>(src->data + src->pos), n)};
    src->pos += n;
    return reinterpret_cast<HostString>(text);
}

int64_t SourceLastError(HostObject) {
    return 0;
}

} // namespace

// The host services the layer uses on a reader object, answered here without a host.
namespace gzhost {
String BuildString(const void* bytes, size_t count) {
    return reinterpret_cast<String>(new Text{std::string(static_cast<const char*>(bytes), count)});
}
void ReleaseString(String text) {
    delete reinterpret_cast<Text*>(text);
}
bool StringBytes(String text, const char** bytes, size_t* length) {
    auto* t = reinterpret_cast<Text*>(text);
    *bytes = t->bytes.data();
    *length = t->bytes.size();
    return true;
}
ReadMethod FindRead(Object) {
    return ReadSource;
}
LastErrorMethod FindLastError(Object) {
    return SourceLastError;
}
} // namespace gzhost

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    Source src{data + 4, size - 4, 0, data[0] % 4 == 0 ? 0u : size_t(data[0] % 37)};
    uint32_t chunk = 1 + data[1] * 97u;
    int32_t seekTo = int32_t(data[2]) * int32_t(data[3]);

    tessaly::gz_stream* s = tessaly::ez_open("reader", "rb", nullptr,
                                             reinterpret_cast<HostObject>(&src), nullptr, true);
    if (!s)
        return 0;
    std::vector<uint8_t> out(chunk);
    for (int i = 0; i < 10000; i++) {
        int32_t n = tessaly::ezread(s, out.data(), chunk);
        (void)tessaly::eztell(s);
        // A read that gives nothing means no more can come: a loop until EOF must end there.
        if (n <= 0 && !tessaly::ezeof(s))
            __builtin_trap();
        if (n <= 0)
            break;
    }
    (void)tessaly::ezseek(s, seekTo, SEEK_SET);
    (void)tessaly::ezgetc(s);
    (void)tessaly::ezeof(s);
    int status;
    (void)tessaly::gzerror(s, &status);
    tessaly::ezclose(s, nullptr, nullptr, nullptr);
    return 0;
}
