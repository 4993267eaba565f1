#pragma once

#include "support/HelperProcess.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// What a screen reader hears of another program, over an accessibility bus of the test's own
// (AT-SPI): programs started after it (they inherit $AT_SPI_BUS_ADDRESS) show their windows'
// texts there. Tests run side by side on one display, whose root window names only one bus, so
// each test brings its own; the bus and its registry end with the object.
class ScreenReader {
public:
    ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool Started() const { return started_; }

    // The texts of the labels in the process's message boxes ("alerts") that are on screen, in
    // the order a screen reader reads them; empty when none is shown.
    std::vector<std::string> AlertTexts(pid_t pid);

private:
    HelperProcess bus_;
    std::optional<HelperProcess> registry_;
    bool started_ = false;
};
