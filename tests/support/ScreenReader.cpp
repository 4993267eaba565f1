/*
 * Starts a private D-Bus daemon with the AT-SPI bus configuration, exports its address, and starts
 * the first registry daemon found. Read runs ScreenReader.py against that bus for one pid and
 * splits its NUL-separated output into items. Each public query parses the tab-separated items of
 * one kind. When the bus or the registry did not start, Started answers false and every query
 * answers empty.
 */
#include "support/ScreenReader.h"

#include "support/ReportReader.h"

#include <cstdlib>
#include <unistd.h>

namespace {

const char* const kBusConfig = "/usr/share/defaults/at-spi2/accessibility.conf";
// The registry is looked for at these two paths in order, and the first executable one is used.
const char* const kRegistries[] = {"/usr/libexec/at-spi2-registryd",
                                   "/usr/lib/at-spi2-core/at-spi2-registryd"};

} // namespace

ScreenReader::ScreenReader()
    : bus_({"/usr/bin/dbus-daemon", "--config-file", kBusConfig, "--nofork",
            "--print-address={fd}"}) {
    // An empty ready line means the daemon gave no address, so started_ stays false and nothing
    // else is started.
    if (bus_.ReadyLine().empty())
        return;
    setenv("AT_SPI_BUS_ADDRESS", bus_.ReadyLine().c_str(), 1);
    // The programs must bring their bridge to the bus.
    unsetenv("NO_AT_BRIDGE");
    unsetenv("GTK_A11Y");
    for (const char* registry : kRegistries)
        if (access(registry, X_OK) == 0) {
            // The registry gets no arguments; it finds the bus through the AT_SPI_BUS_ADDRESS set
            // just above.
            registry_.emplace(std::vector<std::string>{registry});
            break;
        }
    // Started needs both the bus address and a running registry.
    started_ = registry_ && registry_->Started();
}

std::vector<std::string> ScreenReader::Read(const std::string& what, pid_t pid) {
    std::vector<std::string> items;
    if (!started_)
        return items;
    const std::string script = BREVANT_SOURCE_DIR "/tests/support/ScreenReader.py";
    // The bus address is set for this command alone, and the reader's error stream is thrown away.
    // `what` goes in unquoted, as one of the fixed words used below.
    const CommandOutput output = RunCommand("AT_SPI_BUS_ADDRESS=" + ShellQuoted(bus_.ReadyLine()) +
                                            " " + SystemPython() + " " + ShellQuoted(script) + " " +
                                            what + " " + std::to_string(pid) + " 2>/dev/null");
    // A failed run reads the same as nothing on screen: no items.
    if (output.Status != 0)
        return items;
    std::string::size_type from = 0;
    // Each item ends with a NUL, so any text after the last NUL is dropped.
    for (std::string::size_type end; (end = output.Text.find('\0', from)) != std::string::npos;
         from = end + 1)
        items.push_back(output.Text.substr(from, end - from));
    return items;
}

std::vector<std::string> ScreenReader::AlertTexts(pid_t pid) {
    return Read("alerts", pid);
}

std::vector<std::pair<std::string, int>> ScreenReader::ColumnHeaderWidths(pid_t pid) {
    std::vector<std::pair<std::string, int>> headers;
    for (const std::string& item : Read("column-headers", pid)) {
        // Searching from the right keeps a header name that contains tabs whole: "Date\t120" gives
        // ("Date", 120).
        const std::string::size_type tab = item.rfind('\t');
        if (tab != std::string::npos)
            headers.emplace_back(item.substr(0, tab), std::atoi(item.c_str() + tab + 1));
    }
    return headers;
}

std::vector<ScreenReader::ListCell> ScreenReader::ListCells(pid_t pid) {
    std::vector<ListCell> cells;
    for (const std::string& item : Read("list-cells", pid)) {
        const std::string::size_type first = item.find('\t');
        const std::string::size_type second =
            first == std::string::npos ? first : item.find('\t', first + 1);
        // Items with fewer than two tabs are skipped; the text after the second tab is kept whole,
        // tabs included.
        if (second != std::string::npos)
            cells.push_back({item.substr(0, first), std::atoi(item.c_str() + first + 1),
                             item.substr(second + 1)});
    }
    return cells;
}

ScreenReader::ListSelection ScreenReader::ListSelected(pid_t pid) {
    ListSelection selection;
    for (const std::string& item : Read("list-selection", pid)) {
        const std::string::size_type tab = item.find('\t');
        if (tab == std::string::npos)
            continue;
        const int row = std::atoi(item.c_str() + tab + 1);
        // "selected\t3" adds row 3 to Selected. An item with any other label sets Focused, and the
        // last one wins.
        if (item.compare(0, tab, "selected") == 0)
            selection.Selected.push_back(row);
        else
            selection.Focused = row;
    }
    return selection;
}

std::vector<ScreenReader::Control> ScreenReader::Controls(pid_t pid) {
    std::vector<Control> controls;
    for (const std::string& item : Read("controls", pid)) {
        // The text comes last, and may hold tabs of its own.
        std::string::size_type tabs[4];
        std::string::size_type from = 0;
        bool whole = true;
        for (auto& tab : tabs) {
            tab = item.find('\t', from);
            if (tab == std::string::npos) {
                whole = false;
                break;
            }
            from = tab + 1;
        }
        if (!whole)
            continue;
        // The five fields are window, role, name, focus flag and text, and only "1" counts as
        // focused: "Main\ttext\tName\t1\thi" gives Focused true and Text "hi".
        controls.push_back(
            {item.substr(0, tabs[0]), item.substr(tabs[0] + 1, tabs[1] - tabs[0] - 1),
             item.substr(tabs[1] + 1, tabs[2] - tabs[1] - 1),
             item.compare(tabs[2] + 1, tabs[3] - tabs[2] - 1, "1") == 0, item.substr(tabs[3] + 1)});
    }
    return controls;
}
