#pragma once

#include "platform/drawing/Printing.h"

// GTK's printer dialog and print jobs: the pages are drawn straight onto the job's own surface, in
// points of the chosen paper, and the job goes to the printer when the surface is released. A job
// to GTK's file printer takes the chosen file's place only once it has written the whole document
// (PrintedFile); until then, and after any failure, that file is as it was.
class GtkPrinting : public Printing {
public:
    std::unique_ptr<PrintJobSurface> ChoosePrinter() override;
};
