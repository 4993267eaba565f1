/*
 * Lays out the whole PDF report in memory from the data source's rows, then saves it to the file
 * in one step.
 */
#include "reports/PdfReport.h"

#include "platform/drawing/OffscreenPicture.h"
#include "platform/drawing/PdfWriter.h"
#include "reports/ReportDataSource.h"

#include <exception>

const char* const PdfReport::ExportFailedPrefix = "Export failed: ";

std::optional<std::string> PdfReport::Write(const FileLocation& file,
                                            const ReportPages::HeaderPainter& header,
                                            ReportDataSource& rows) {
    try {
        PdfWriter document;
        DrawingSurface& page = document.PageSurface();
        // A one-pixel picture serves only to measure text, set to the page's font name and size,
        // not bold.
        OffscreenPicture picture(1, 1);
        DrawingSurface& measure = picture.Graphics();
        measure.SetFontName(page.FontName());
        measure.SetFontSize(static_cast<float>(page.FontSize()));
        measure.SetBold(false);
        ReportPages pages(page, measure, header, ReportPages::DateColumns::AfterLabels);
        if (auto error = rows.EachRow([&pages](const ReportRow& row) { pages.AddNote(row); }))
            return error; // the document goes unsaved, so nothing reaches the file
        document.Save(file);
    } catch (const std::exception& error) {
        return ExportFailedPrefix + std::string(error.what());
    }
    return std::nullopt;
}
