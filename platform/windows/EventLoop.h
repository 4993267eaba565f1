#pragma once

#include <glibmm/main.h>

// The program's one event loop and the loops nested in it for modal windows. Quitting ends
// them all, innermost first, and no new loop starts afterwards; the dialogs that GTK runs in
// loops of its own are answered with Cancel, which ends theirs.
namespace EventLoop {

void Run(const Glib::RefPtr<Glib::MainLoop>& loop);
void QuitAll();
bool Quitting();

// Handles every event that is pending now, without waiting for more (for tests and for
// drawing before a long step).
void Flush();

} // namespace EventLoop
