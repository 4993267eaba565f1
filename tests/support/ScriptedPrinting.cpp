#include "support/ScriptedPrinting.h"

#include "platform/drawing/PaperSurface.h"

#include <cairomm/surface.h>

namespace {

class FileJobSurface : public PaperSurface {
public:
    FileJobSurface(Cairo::RefPtr<Cairo::PdfSurface> target, double width, double height,
                   int& jobsEnded)
        : PaperSurface(Cairo::Context::create(target), width, height), target_(std::move(target)),
          jobsEnded_(jobsEnded) {}
    ~FileJobSurface() override {
        target_->finish();
        ++jobsEnded_;
    }

private:
    Cairo::RefPtr<Cairo::PdfSurface> target_;
    int& jobsEnded_;
};

} // namespace

std::unique_ptr<DrawingSurface> ScriptedPrinting::ChoosePrinter() {
    ++DialogsShown;
    if (!PrintTo)
        return nullptr;
    return std::make_unique<FileJobSurface>(
        Cairo::PdfSurface::create(PrintTo->NativePath(), PaperWidth, PaperHeight), PaperWidth,
        PaperHeight, JobsEnded);
}

ScriptedPrinting& ScriptedPrinting::Install() {
    auto printing = std::make_unique<ScriptedPrinting>();
    ScriptedPrinting& installed = *printing;
    Printing::Install(std::move(printing));
    return installed;
}
