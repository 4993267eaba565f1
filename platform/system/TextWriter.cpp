/*
 * Writes through a stdio buffer opened with "wbe", which truncates the file and sets
 * close-on-exec. After Close, file_ is null, so Write fails with EBADF. Errors that stay buffered
 * surface only from fclose in Close.
 */
#include "platform/system/TextWriter.h"

#include "platform/system/IoError.h"
#include "platform/system/Text.h"

#include <cerrno>

TextWriter::TextWriter(const FileLocation& location)
    : path_(location.NativePath()), file_(std::fopen(path_.c_str(), "wbe")) {
    if (!file_)
        throw IoError::FromErrno("cannot create " + QuotedText(path_));
}

TextWriter OpenTextWriter(const FileLocation& location) {
    return TextWriter(location);
}

void TextWriter::Write(const std::string& text) {
    if (!file_) {
        // Set by hand because no library call failed that could have set it.
        errno = EBADF;
        throw IoError::FromErrno("cannot write " + QuotedText(path_));
    }
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size())
        throw IoError::FromErrno("cannot write " + QuotedText(path_));
}

void TextWriter::WriteLine(const std::string& text) {
    Write(text);
    Write(LineEnd());
}

void TextWriter::Close() {
    if (!file_)
        return;
    // The pointer is released first so that the deleter never closes the file a second time, even
    // after a failing fclose, and a second Close returns at once.
    std::FILE* file = file_.release();
    if (std::fclose(file) != 0)
        throw IoError::FromErrno("cannot write " + QuotedText(path_));
}
