#pragma once

#include "platform/drawing/PaperSurface.h"

#include <memory>

// The sheets of one print job, in points of the chosen paper. NewPage starts the next sheet;
// releasing the surface ends the job and sends it, unless it was abandoned first.
class PrintJobSurface : public PaperSurface {
public:
    using PaperSurface::PaperSurface;

    // Drops the job: releasing the surface then sends nothing, so a report that failed half-way
    // never prints a part of itself.
    virtual void Abandon() = 0;
};

// The printer, behind a seam so tests can print into a document of their own without a printer
// or a person at the screen.
class Printing {
public:
    virtual ~Printing() = default;

    // Shows the printer dialog, with fresh default settings each time and no page set-up. Answers
    // the surface of the job's first page, or nothing when the user cancels.
    virtual std::unique_ptr<PrintJobSurface> ChoosePrinter() = 0;

    // The printing in use: the desktop's printers unless another has been installed.
    static Printing& Current();

    // Replaces the printing in use and gives back the previous one.
    static std::unique_ptr<Printing> Install(std::unique_ptr<Printing> printing);
};

std::unique_ptr<PrintJobSurface> ChoosePrinter();
