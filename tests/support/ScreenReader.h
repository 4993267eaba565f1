#pragma once

#include "support/HelperProcess.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// What a screen reader hears of another program, over an accessibility bus of the test's own
// (AT-SPI): programs started after it (they inherit $AT_SPI_BUS_ADDRESS) show their windows'
// texts there. Tests run side by side on one display, whose root window names only one bus, so
// each test brings its own; the bus and its registry end with the object.
//
// Each reading is done by a reader process of its own (ScreenReader.py): libatspi keeps the first
// bus it meets for the whole process, so a reader inside the test process could reach neither a
// second test's bus (a test program run whole) nor its own once GTK's bridge had bound it to the
// session's.
class ScreenReader {
public:
    ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool Started() const { return started_; }

    // The texts of the labels in the process's message boxes ("alerts") that are on screen, in
    // the order a screen reader reads them; empty when none is shown.
    std::vector<std::string> AlertTexts(pid_t pid);

    // The column headers of the lists in the process's windows on screen, as a screen reader
    // finds them: each header's name and its width as drawn, in pixels; empty when none is shown.
    std::vector<std::pair<std::string, int>> ColumnHeaderWidths(pid_t pid);

    // The cells of the lists in the process's windows on screen, row by row, as a screen reader
    // reads them: each cell's column header name, its height as drawn in pixels, and its text.
    struct ListCell {
        std::string Column;
        int Height = 0;
        std::string Text;
    };
    std::vector<ListCell> ListCells(pid_t pid);

    // The rows of the lists on screen that a screen reader hears as selected, and the row of the
    // cell that has the keyboard focus (the list's cursor), -1 when none has.
    struct ListSelection {
        std::vector<int> Selected;
        int Focused = -1;
    };
    ListSelection ListSelected(pid_t pid);

    // The controls of the process's windows on screen, outside the lists' rows, as a screen reader
    // finds them: the window's name, the control's role ("text", "combo box", "calendar") and
    // name, whether it has the keyboard focus, and the text it holds.
    struct Control {
        std::string Window;
        std::string Role;
        std::string Name;
        bool Focused = false;
        std::string Text;
    };
    std::vector<Control> Controls(pid_t pid);

private:
    std::vector<std::string> Read(const std::string& what, pid_t pid);

    HelperProcess bus_;
    std::optional<HelperProcess> registry_;
    bool started_ = false;
};
