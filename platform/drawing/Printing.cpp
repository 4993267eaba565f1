/*
 * Keeps the printing in use in one function-local slot, made as GTK printing on first ask; the
 * free ChoosePrinter asks whichever printing is current.
 */
#include "platform/drawing/Printing.h"

#include "platform/drawing/GtkPrinting.h"

namespace {
std::unique_ptr<Printing>& Slot() {
    static std::unique_ptr<Printing> current;
    return current;
}
} // namespace

Printing& Printing::Current() {
    auto& slot = Slot();
    // Install(nullptr) empties the slot, so the next ask makes a GTK printing again.
    if (!slot)
        slot = std::make_unique<GtkPrinting>();
    return *slot;
}

std::unique_ptr<Printing> Printing::Install(std::unique_ptr<Printing> printing) {
    auto previous = std::move(Slot());
    Slot() = std::move(printing);
    return previous;
}

std::unique_ptr<PrintJobSurface> ChoosePrinter() {
    return Printing::Current().ChoosePrinter();
}
