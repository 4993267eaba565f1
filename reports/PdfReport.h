#pragma once

#include "platform/system/FileLocation.h"
#include "reports/ReportPages.h"

#include <optional>
#include <string>

class ReportDataSource;

// The PDF report: the pages of the printed report on US Letter sheets, each note block measured
// on a picture set to the page's plain font, and the started and completion dates a gap after
// their labels.
//
// Usage: after ReportDataSource::Query has succeeded,
//     if (auto error = PdfReport::Write(file, header, source)) ShowMessage(*error);
// The document is laid out whole before `file` is touched and replaces it only when complete;
// Write answers "Export failed: ..." when it cannot be made or written, or the source's
// "Query failed: ..." when a row cannot be read, and then leaves `file` as it was.
class PdfReport {
public:
    static std::optional<std::string> Write(const FileLocation& file,
                                            const ReportPages::HeaderPainter& header,
                                            ReportDataSource& rows);

    static const char* const ExportFailedPrefix; // "Export failed: "
};
