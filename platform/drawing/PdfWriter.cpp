#include "platform/drawing/PdfWriter.h"

#include "platform/system/IoError.h"
#include "platform/system/ReplacingTextWriter.h"
#include "platform/system/Text.h"

#include <cairo-pdf.h>
#include <cerrno>
#include <cstring>
#include <glibmm/miscutils.h>
#include <unistd.h>

namespace {

// Names the program in the document information; the producer entry stays cairo's own.
const char* const kCreator = "Brevant Varozora";

} // namespace

PdfWriter::PdfWriter() {
    std::string path = Glib::build_filename(Glib::get_tmp_dir(), "brevant-pdf-XXXXXX");
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        throw IoError::FromErrno("cannot make a temporary file in " +
                                 QuotedText(Glib::get_tmp_dir()));
    ::unlink(path.c_str()); // the spool lives only as long as its descriptor
    spool_.reset(::fdopen(fd, "w+b"));
    if (!spool_) {
        IoError error = IoError::FromErrno("cannot make a temporary file");
        ::close(fd);
        throw error;
    }
    pdf_ = Cairo::PdfSurface::create_for_stream(sigc::mem_fun(*this, &PdfWriter::Spool),
                                                LetterWidth, LetterHeight);
    cairo_pdf_surface_set_metadata(pdf_->cobj(), CAIRO_PDF_METADATA_CREATOR, kCreator);
    page_ = std::make_unique<PaperSurface>(Cairo::Context::create(pdf_), LetterWidth, LetterHeight);
}

PdfWriter::~PdfWriter() {
    page_.reset();
    if (pdf_ && !finished_)
        cairo_surface_finish(pdf_->cobj());
    pdf_.clear(); // its last bytes go to the spool, which closes after it
}

Cairo::ErrorStatus PdfWriter::Spool(const unsigned char* data, unsigned int length) {
    errno = 0;
    if (spoolError_ == 0 && std::fwrite(data, 1, length, spool_.get()) != length)
        spoolError_ = errno != 0 ? errno : EIO;
    return spoolError_ == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void PdfWriter::Save(const FileLocation& destination) {
    if (!finished_) {
        cairo_surface_finish(pdf_->cobj()); // cairo's own call, so a failure shows in the status
        finished_ = true;
        // The document's last bytes wait in the spool's buffer; a disk that cannot take them must
        // fail the save, not leave the copy below reading from where the spool's end should be.
        errno = 0;
        if (spoolError_ == 0 && std::fflush(spool_.get()) != 0)
            spoolError_ = errno != 0 ? errno : EIO;
    }
    const std::string what = "cannot write " + QuotedText(destination.NativePath());
    if (spoolError_ != 0)
        throw IoError(what + ": " + std::strerror(spoolError_), spoolError_);
    const cairo_status_t status = cairo_surface_status(pdf_->cobj());
    if (status != CAIRO_STATUS_SUCCESS)
        throw IoError(what + ": " + cairo_status_to_string(status), EIO);

    // Bytes are bytes: the replacing writer's care for the chosen name serves a PDF as well.
    ReplacingTextWriter writer(destination);
    if (std::fseek(spool_.get(), 0, SEEK_SET) != 0)
        throw IoError::FromErrno(what);
    char buffer[64 * 1024];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, spool_.get())) > 0)
        writer.Write(std::string(buffer, got));
    if (std::ferror(spool_.get()))
        throw IoError::FromErrno(what);
    writer.Commit();
}
