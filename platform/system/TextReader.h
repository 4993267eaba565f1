#pragma once

#include "platform/system/FileLocation.h"

#include <cstdio>
#include <memory>
#include <string>

// Reads a UTF-8 text file line by line.
//
// Usage: auto reader = OpenTextReader(location); while (!reader.AtEnd()) use(reader.ReadLine());
// reader.Close(). Opening and reading raise IoError (with errno's number). Lines may end in "\n"
// or "\r\n"; a byte-order mark at the start is skipped; bytes that are not UTF-8 come back as
// U+FFFD, so what is read can go straight into a text field or a report.
class TextReader {
public:
    explicit TextReader(const FileLocation& location);

    // True when nothing is left to read.
    bool AtEnd();
    // The next line without its line end; the empty text at the end of the file.
    std::string ReadLine();
    // The same line as the file holds it, bytes that are not UTF-8 included, for text that must
    // be written back unchanged.
    std::string ReadLineBytes();
    // Releases the file; reading afterwards is at the end. Closing twice does nothing.
    void Close();

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    bool atStart_ = true;
};

TextReader OpenTextReader(const FileLocation& location);
