#pragma once

#include "platform/system/FileLocation.h"

#include <cstdio>
#include <memory>
#include <string>

// The platform's line end.
inline const std::string& LineEnd() {
    static const std::string lineEnd = "\n";
    return lineEnd;
}

// Writes a UTF-8 text file, creating it or replacing what it held.
//
// Usage: auto writer = OpenTextWriter(location); writer.WriteLine(text); writer.Close().
// Every call raises IoError (with errno's number) on failure. Close() is where buffered text
// reaches the file, so only a Close() that returned means the text was written; a writer that is
// destroyed unclosed closes silently.
class TextWriter {
public:
    explicit TextWriter(const FileLocation& location);

    void Write(const std::string& text);
    // The text followed by LineEnd().
    void WriteLine(const std::string& text);
    void Close();

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
};

TextWriter OpenTextWriter(const FileLocation& location);
