#pragma once

#include "platform/drawing/DrawingSurface.h"
#include "reports/ReportRow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// The pages of the printed and the PDF report: a header on every page, then per note a block of
// four lines and a thin rule, starting a new page whenever the next block would end below the
// bottom margin. Positions are in the page's own units (points on paper).
//
// Usage: ReportPages pages(surface, measure, header, dates); then pages.AddNote(row) for each row
// in report order. Making it takes the page metrics and draws the first page's header; nothing
// needs ending, the surface's owner ends the document.
class ReportPages {
public:
    static constexpr double Margin = 36;

    // Draws the header of one page; the main window supplies it, since it knows the owner's name.
    using HeaderPainter =
        std::function<void(DrawingSurface& page, std::int64_t pageNumber, double margin)>;

    // Where the started and completion dates stand: at fixed columns (the printed report) or a
    // gap after their labels (the PDF report).
    enum class DateColumns { Fixed, AfterLabels };

    // `measure` gives every width and the details' heights; the printed report measures on the
    // page itself, the PDF report on a picture set to the page's font.
    ReportPages(DrawingSurface& page, DrawingSurface& measure, HeaderPainter header,
                DateColumns dates);

    void AddNote(const ReportRow& note);

    std::int64_t PageNumber() const { return pageNumber_; }

    // The header of one page: "<owner> Varozora Report" in bold at the top left, a rule under it
    // and "Page <n>" ending at the right margin, all measured on `page`.
    static void PaintHeader(DrawingSurface& page, const std::string& owner, std::int64_t pageNumber,
                            double margin);

private:
    void StartNewPage();
    // Bold label at x, then its width in bold.
    double PaintLabel(const std::string& label, double x, double y);
    // A details text too tall for any page, line by line over as many pages as it needs.
    void PaintLongDetails(const std::string& details, double wrapWidth);

    DrawingSurface& page_;
    DrawingSurface& measure_;
    HeaderPainter header_;
    DateColumns dates_;
    double lineHeight_;
    double bottomLimit_;
    double pageTop_;
    std::int64_t pageNumber_ = 1;
    double y_;
    std::map<std::string, double> labelWidths_;
};
