#pragma once

#include "platform/system/FileLocation.h"

#include <functional>

namespace Gtk {
class PrintUnixDialog;
}

// Acts on GTK's own printer dialog from inside its modal loop once it is up, as a person at the
// screen would, until `act` answers true. Call it before the step that opens the dialog. Should
// nothing else end the dialog, it is cancelled after a while, and `cancelled` called, so that a
// faulty program fails the test instead of hanging it.
void WhenPrintDialogShows(std::function<bool(Gtk::PrintUnixDialog&)> act,
                          std::function<void()> cancelled = {});

// Chooses GTK's file printer, told to write a PDF file at `output`, as a person picks "Print to
// File" and types a file name; answers whether it is chosen (not before the dialog lists it).
// The printer is known by its back end, not by its name, which is in the user's language, and
// the file is named, as the printer's own default name is translated too.
bool ChooseFilePrinter(Gtk::PrintUnixDialog& dialog, const FileLocation& output);

// Answers the next printer dialog with GTK's file printer writing `output`, and OK; should GTK ask
// whether to replace the file that is there, Replace.
void WhenPrintDialogShowsPrintToFile(const FileLocation& output,
                                     std::function<void()> cancelled = {});
