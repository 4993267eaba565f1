#pragma once

#include "platform/drawing/PaperSurface.h"
#include "platform/system/FileLocation.h"

#include <cairomm/surface.h>
#include <cstdio>
#include <memory>

// A PDF document of US Letter pages (612 x 792 points), drawn through one page surface whose
// NewPage starts the next page.
//
// Usage: draw on PageSurface(), then Save() to a file. Until Save() the document is spooled to a
// hidden temporary file, so a report of any length costs little memory and the destination is
// not touched. Save() writes the whole document beside the destination and only then renames it
// over the destination, so a failure never leaves a partial document there; it raises IoError.
class PdfWriter {
public:
    static constexpr double LetterWidth = 612;
    static constexpr double LetterHeight = 792;

    // Raises IoError when no temporary spool file can be made.
    PdfWriter();
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    DrawingSurface& PageSurface() { return *page_; }

    // Ends the document (the page surface draws nothing more) and writes it to `destination`,
    // replacing what is there.
    void Save(const FileLocation& destination);

private:
    Cairo::ErrorStatus Spool(const unsigned char* data, unsigned int length);

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::unique_ptr<std::FILE, FileCloser> spool_;
    int spoolError_ = 0;
    Cairo::RefPtr<Cairo::PdfSurface> pdf_;
    std::unique_ptr<PaperSurface> page_;
    bool finished_ = false;
};
