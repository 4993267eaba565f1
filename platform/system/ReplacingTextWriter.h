#pragma once

#include "platform/system/FileLocation.h"

#include <cstdio>
#include <memory>
#include <string>

// Writes a file (a UTF-8 text, or any bytes: every report file goes through here) that takes the
// place of `location` only once it is complete: the bytes go to a new hidden file in the same
// folder, and Commit() puts that file on disk and renames it over `location`. A writer that goes
// uncommitted (a failed write, an exception) removes its file, so whatever `location` held stays
// as it was and no half-written file carries its name.
//
// A file that is replaced keeps the access the user gave it, and a `location` that is a symbolic
// link stays one: the file it names is the one replaced.
//
// Usage: ReplacingTextWriter writer(location); writer.WriteLine(text); ...; writer.Commit().
// Every call raises IoError (with errno's number and a message naming `location`) on failure.
class ReplacingTextWriter {
public:
    // `mark` goes between the file's name and the random letters of the hidden name, so that a
    // caller can tell the temporaries of its own files from others'.
    explicit ReplacingTextWriter(const FileLocation& location, const std::string& mark = ".");
    ~ReplacingTextWriter();
    ReplacingTextWriter(const ReplacingTextWriter&) = delete;
    ReplacingTextWriter& operator=(const ReplacingTextWriter&) = delete;

    void Write(const std::string& text);
    void Write(const char* bytes, std::size_t size);
    // The text followed by LineEnd().
    void WriteLine(const std::string& text);
    void Commit();

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string target_;    // the path the user sees, for messages
    std::string final_;     // where the file ends up: the target, or the file a link names
    std::string temporary_; // empty once renamed
    std::unique_ptr<std::FILE, FileCloser> file_;
};
