#pragma once

#include "platform/drawing/Printing.h"
#include "platform/system/FileLocation.h"

#include <optional>

// A printer chosen by the test: each printer dialog is counted, and the pages go into a PDF file
// of the given paper size, which is complete once the report has released the surface; an
// abandoned job leaves no file. Nothing in PrintTo means the user cancels. With FailOnPage set,
// starting that page fails as a printing system that went away would.
class ScriptedPrinting : public Printing {
public:
    std::unique_ptr<PrintJobSurface> ChoosePrinter() override;

    std::optional<FileLocation> PrintTo;
    double PaperWidth = 612;
    double PaperHeight = 792;
    int DialogsShown = 0;
    int JobsEnded = 0; // sent
    int JobsAbandoned = 0;
    int FailOnPage = 0;

    // Installs a fresh one for the current test and gives it back; it stays installed for the
    // rest of the test's process.
    static ScriptedPrinting& Install();
};
