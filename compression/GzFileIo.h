#pragma once

// Inside the gz-file layer: the input and output functions chosen at open, and the rewind that
// backward seeks and gzrewind share.

#include "compression/GzFile.h"

namespace tessaly {

// stdio files.
// Returns the destination opened with the stdio mode, emptied unless appending; null, leaving
// the entry as it was, for anything but a regular file that may be written, or an absent one.
FILE* FileOpenForWriting(const char* path, const char* fmode);
int32_t FileRead(gz_stream* s, uint8_t* dest, uint32_t* count);
uint32_t FileWrite(gz_stream* s, const uint8_t* bytes, uint32_t count);
int32_t FileSeek(gz_stream* s, int64_t offset);

// Host objects.
int32_t FileReadInterface(gz_stream* s, uint8_t* dest, uint32_t* count);
uint32_t FileWriteInterface(gz_stream* s, const uint8_t* bytes, uint32_t count);
int32_t FileSeekInterface(gz_stream* s, int64_t offset);

// Returns the seek function's answer. Moves a reader back to the start of its data; only once
// the source has moved there does it reset status, at_end, the buffered input and crc. A source
// that cannot move leaves the stream as it was.
int32_t rewind_reader(gz_stream* s);

} // namespace tessaly
