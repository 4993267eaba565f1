#pragma once

#include <string>

// The file a job to GTK's file printer writes. GTK writes the document straight into the file it
// is told, on the event loop, after the report has ended; told the file the user chose, a job
// stopped on its way (a full disk, a quit) would leave that file cut. So the job is told a hidden
// name beside it instead, and the document takes the chosen file's place only once it is whole,
// as every other file the program replaces does: a link stays a link, the file keeps the access
// the user gave it, and nothing else is left beside it.
//
// Usage: PrintedFile file(chosen path); the job writes file.WrittenPath(); once it has ended
// well, file.Commit(); a file that goes uncommitted (or is discarded) takes its writing away.
class PrintedFile {
public:
    explicit PrintedFile(const std::string& chosen);
    ~PrintedFile();
    PrintedFile(const PrintedFile&) = delete;
    PrintedFile& operator=(const PrintedFile&) = delete;

    // Where the job writes: a name that nothing holds yet, in the folder of the file replaced, so
    // that the rename never crosses a file system.
    const std::string& WrittenPath() const { return written_; }

    // Puts the written document on disk and renames it over the chosen file. Raises IoError naming
    // the chosen file; the writing is taken away then, and the chosen file is as it was.
    void Commit();

    // `message` with the hidden name put back as the chosen one, so that the user reads of the
    // file they chose.
    std::string AsChosen(const std::string& message) const;

    // Takes away what the job wrote, whether or not it is through. Nothing is committed after.
    void Discard();

private:
    std::string chosen_;  // the path the user sees, for messages
    std::string final_;   // the file replaced: the chosen one, or the file a link names
    std::string written_; // empty once committed or discarded
};
