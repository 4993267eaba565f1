#pragma once

#include "support/HelperProcess.h"

#include <string>

// A virtual X display of the test's own (a fresh Xvfb, no window manager), for tests that drive
// windows with real input: the keyboard focus and the pointer of the shared display belong to
// whichever of the tests running at the same time last took them, so typed keys could land in
// another test's window. The server ends with the object, or with the test process.
class PrivateDisplay {
public:
    PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // The display's name (":5"), empty when the server did not start.
    const std::string& Name() const { return name_; }

    // Makes it this process's display ($DISPLAY), so GTK started after it and child programs use
    // it.
    void MakeDefault() const;

private:
    HelperProcess server_;
    std::string name_;
};
