/*
 * Reads lines one byte at a time with getc, so a line may be of any length. AtEnd peeks one byte
 * and pushes it back. atStart_ lets only the first line lose a byte-order mark. A null file_, as
 * after Close, reads as the end.
 */
#include "platform/system/TextReader.h"

#include "platform/system/IoError.h"
#include "platform/system/Text.h"

#include <cerrno>

// The "e" in the mode is glibc's close-on-exec flag, so programs started from this process do not
// inherit the file.
TextReader::TextReader(const FileLocation& location)
    : path_(location.NativePath()), file_(std::fopen(path_.c_str(), "rbe")) {
    if (!file_)
        throw IoError::FromErrno("cannot open " + QuotedText(path_));
}

TextReader OpenTextReader(const FileLocation& location) {
    return TextReader(location);
}

bool TextReader::AtEnd() {
    if (!file_)
        return true;
    // errno is cleared so that an IoError carries this read's number, not one left over from an
    // earlier call.
    errno = 0;
    const int c = std::getc(file_.get());
    if (c == EOF) {
        if (std::ferror(file_.get()))
            throw IoError::FromErrno("cannot read " + QuotedText(path_));
        return true;
    }
    std::ungetc(c, file_.get());
    return false;
}

std::string TextReader::ReadLine() {
    return ValidUtf8Text(ReadLineBytes());
}

std::string TextReader::ReadLineBytes() {
    std::string line;
    if (!file_)
        return line;
    errno = 0;
    for (int c; (c = std::getc(file_.get())) != EOF;) {
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
    }
    if (std::ferror(file_.get()))
        throw IoError::FromErrno("cannot read " + QuotedText(path_));
    // Only the last byte is stripped, so both "\r\n" endings and a final "\r" before the end of
    // the file lose it.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (atStart_ && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
        line.erase(0, 3);
    // This is cleared even after an empty first line, so a mark on a later line is kept.
    atStart_ = false;
    return line;
}

void TextReader::Close() {
    file_.reset();
}
