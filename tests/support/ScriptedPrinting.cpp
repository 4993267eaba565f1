/*
 * Stands in for the printer in tests. ChoosePrinter counts every dialog and, when PrintTo holds a
 * file, returns a surface that draws a PDF into it; Install puts a fresh instance in place. Each
 * surface reports back to the ScriptedPrinting that made it by reference, so that object must
 * outlive every job.
 */
#include "support/ScriptedPrinting.h"

#include "platform/system/IoError.h"

#include <cairomm/surface.h>
#include <cerrno>

namespace {

class FileJobSurface : public PrintJobSurface {
public:
    FileJobSurface(ScriptedPrinting& printing, double width, double height)
        : PrintJobSurface(Cairo::Context::create(Cairo::PdfSurface::create(
                              printing.PrintTo->NativePath(), width, height)),
                          width, height),
          printing_(printing), file_(*printing.PrintTo) {}
    ~FileJobSurface() override {
        // Finishing the target writes out the PDF before the file is removed or counted as sent.
        Context()->get_target()->finish();
        if (abandoned_) {
            file_.Remove();
            ++printing_.JobsAbandoned;
        } else {
            ++printing_.JobsEnded;
        }
    }

    void NewPage() override {
        // page_ starts at 1 for the page the job opens with, so FailOnPage 2 throws on the first
        // NewPage call, and 0 or 1 never match.
        if (++page_ == printing_.FailOnPage)
            throw IoError("the printer went away", EIO);
        PrintJobSurface::NewPage();
    }

    void Abandon() override { abandoned_ = true; }

private:
    ScriptedPrinting& printing_;
    FileLocation file_;
    int page_ = 1;
    bool abandoned_ = false;
};

} // namespace

std::unique_ptr<PrintJobSurface> ScriptedPrinting::ChoosePrinter() {
    ++DialogsShown;
    if (!PrintTo)
        return nullptr;
    return std::make_unique<FileJobSurface>(*this, PaperWidth, PaperHeight);
}

ScriptedPrinting& ScriptedPrinting::Install() {
    auto printing = std::make_unique<ScriptedPrinting>();
    // The reference is taken before the move, which leaves printing empty.
    ScriptedPrinting& installed = *printing;
    Printing::Install(std::move(printing));
    return installed;
}
