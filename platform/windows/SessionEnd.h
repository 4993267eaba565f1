#pragma once

#include <functional>

// The end of the desktop session as the program meets it: a termination signal (SIGTERM at
// logout or shut-down, SIGHUP when its terminal goes, SIGINT from Ctrl+C) or the display going
// away under it. Either way the program must close as it does when the user closes it.
//
// Usage, once the platform is up: SessionEnd::Watch([] { close the main window });
// For a signal, `closing` runs on the event loop like any other event. When the display goes,
// nothing can be drawn or asked any more: `closing` runs at once, messages go to the standard
// error stream (ShowMessage does that while DisplayLost() is true), and the process then ends
// with the application's exit code. A closing for a signal never waits for someone to answer a
// box either (nobody may be there: at logout the box vanishes with the session): while Ending()
// is true, ShowMessage writes to the standard error stream too.
class SessionEnd {
public:
    static void Watch(std::function<void()> closing);
    static bool DisplayLost();
    // Whether a termination signal came, or the display went.
    static bool Ending();
};
