#include "reports/ReportPages.h"

#include "platform/system/Text.h"
#include "store/NoteLabels.h"

namespace {

const char* const kLabels[] = {
    "Pri:", "Cat:", "Title:", "Stage:", "Varozora:", "Entry:", "Due:", "Started:", "Completed:"};

// A text for one line: mended, with every line break as one space, so a title from another tool
// stays on its line. The layout breaks lines at Unicode's line and paragraph separators too.
std::string LineText(const std::string& text) {
    std::string line = OneLineText(MendedText(text), false);
    for (const char* separator : {"\u2028", "\u2029"})
        for (std::size_t at = 0; (at = line.find(separator, at)) != std::string::npos;)
            line.replace(at, 3, " ");
    return line;
}

} // namespace

ReportPages::ReportPages(DrawingSurface& page, DrawingSurface& measure, HeaderPainter header,
                         DateColumns dates)
    : page_(page), measure_(measure), header_(std::move(header)), dates_(dates) {
    // Taken once, before anything is drawn, in the page's plain font.
    lineHeight_ = page_.TextLineHeight() + 4;
    bottomLimit_ = page_.Height() - Margin;
    pageTop_ = Margin + 2 * lineHeight_;
    header_(page_, pageNumber_, Margin);
    y_ = pageTop_;
    // Labels are drawn bold, so they are measured bold: a value then stands its full gap after
    // its label. They are the same on every note, so they are measured once.
    const bool bold = measure_.Bold();
    measure_.SetBold(true);
    for (const char* label : kLabels)
        labelWidths_[label] = measure_.MeasureWidth(label);
    measure_.SetBold(bold);
}

void ReportPages::StartNewPage() {
    page_.NewPage();
    ++pageNumber_;
    header_(page_, pageNumber_, Margin);
    y_ = pageTop_;
}

double ReportPages::PaintLabel(const std::string& label, double x, double y) {
    page_.SetBold(true);
    page_.PaintText(label, x, y);
    page_.SetBold(false);
    return labelWidths_.at(label);
}

void ReportPages::AddNote(const ReportRow& note) {
    const double L = lineHeight_;
    const double width = page_.Width();
    const double wrapWidth = width - 2 * Margin;
    const std::string details = MendedText(note.Details);
    double detailsHeight = measure_.WrappedTextHeight(details, wrapWidth);
    if (L > detailsHeight)
        detailsHeight = L;
    // Summed in this order so that a block ending exactly on the limit stays on the page.
    const auto fitsFrom = [&](double y) {
        return L + detailsHeight + 2 * L + L + y <= bottomLimit_;
    };

    // A note that does not fit goes over to the next page, unless it stands at the top of one
    // already. One taller than a whole page goes over only when the rest of this page cannot take
    // its first line and a line of its details; otherwise it starts here and runs on.
    if (y_ > pageTop_ && !fitsFrom(y_) && (fitsFrom(pageTop_) || y_ + 2 * L > bottomLimit_))
        StartNewPage();
    const bool fitsOnPage = fitsFrom(y_);

    double x = Margin + PaintLabel("Pri:", Margin, y_) + 8;
    const std::string priority = IntegerText(note.Priority);
    page_.PaintText(priority, x, y_);
    x += measure_.MeasureWidth(priority) + 16;
    x += PaintLabel("Cat:", x, y_) + 8;
    page_.PaintText(CategoryLabel(note.Category), x, y_);
    page_.PaintText(LineText(note.Title), 286 + PaintLabel("Title:", 286, y_) + 8, y_);

    y_ += L;
    if (fitsOnPage) {
        page_.PaintText(details, Margin, y_, wrapWidth);
        y_ += detailsHeight;
    } else {
        PaintLongDetails(details, wrapWidth);
        if (y_ + 3 * L > bottomLimit_)
            StartNewPage();
    }

    page_.PaintText(StageLabel(note.Stage), 36 + PaintLabel("Stage:", 36, y_) + 8, y_);
    page_.PaintText(IntegerText(note.Varozora) + "%", 156 + PaintLabel("Varozora:", 156, y_) + 8,
                    y_);
    page_.PaintText(LineText(note.EntryDate), 316 + PaintLabel("Entry:", 316, y_) + 8, y_);
    page_.PaintText(LineText(note.DueDate), 466 + PaintLabel("Due:", 466, y_) + 8, y_);

    y_ += L;
    const bool fixed = dates_ == DateColumns::Fixed;
    const double startedWidth = PaintLabel("Started:", 36, y_);
    page_.PaintText(LineText(note.StartedDate), fixed ? 106 : 36 + startedWidth + 8, y_);
    const double completedWidth = PaintLabel("Completed:", 256, y_);
    page_.PaintText(LineText(note.CompletionDate), fixed ? 346 : 256 + completedWidth + 8, y_);

    y_ += L;
    const double pen = page_.PenSize();
    page_.SetPenSize(0.5);
    page_.StrokeLine(Margin, y_, page_.Width() - Margin, y_);
    page_.SetPenSize(pen);

    y_ += L;
}

void ReportPages::PaintLongDetails(const std::string& details, double wrapWidth) {
    for (const std::string& line : measure_.WrappedLines(details, wrapWidth)) {
        const double height = measure_.WrappedTextHeight(line, wrapWidth);
        // A line taller than a whole page goes on a page of its own rather than round and round.
        if (y_ + height > bottomLimit_ && y_ > pageTop_)
            StartNewPage();
        page_.PaintText(line, Margin, y_, wrapWidth);
        y_ += height;
    }
}

void ReportPages::PaintHeader(DrawingSurface& page, const std::string& owner,
                              std::int64_t pageNumber, double margin) {
    page.SetBold(true);
    page.PaintText(LineText(owner) + " Varozora Report", margin, margin);
    page.SetBold(false);
    const double h = page.TextLineHeight();
    const double width = page.Width();
    page.StrokeLine(margin, margin + h + 4, width - margin, margin + h + 4);
    const std::string number = "Page " + IntegerText(pageNumber);
    page.PaintText(number, width - margin - page.MeasureWidth(number), margin);
}
