/*
 * Reads PDF facts and page text by running poppler's pdfinfo and pdftotext through the shell.
 */
#include "support/PdfReader.h"

#include "support/ReportReader.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// A failed start or a non-zero status fails the test, yet whatever output came is still returned.
std::string Run(const std::string& command) {
    const CommandOutput output = RunCommand(command);
    if (output.Started)
        EXPECT_EQ(output.Status, 0) << command;
    else
        ADD_FAILURE() << "cannot run " << command;
    return output.Text;
}

std::string After(const std::string& text, const std::string& key) {
    const auto at = text.find("\n" + key + ":");
    if (at == std::string::npos)
        return "";
    // Skips the key, colon and spaces: "\nPage size:   612 x 792 pts" gives "612 x 792 pts".
    const auto start = text.find_first_not_of(' ', at + key.size() + 2);
    return text.substr(start, text.find('\n', start) - start);
}

} // namespace

PdfInfo ReadPdfInfo(const std::string& path) {
    // The leading line break lets After match a key on the first line too.
    const std::string text = "\n" + Run("pdfinfo " + ShellQuoted(path));
    PdfInfo info;
    info.Pages = std::atoi(After(text, "Pages").c_str());
    std::istringstream size(After(text, "Page size"));
    std::string times;
    // "612 x 792 pts" gives Width 612 and Height 792, with "x" read into times.
    size >> info.Width >> times >> info.Height;
    info.Creator = After(text, "Creator");
    info.Producer = After(text, "Producer");
    return info;
}

std::vector<std::string> ReadPdfPages(const std::string& path) {
    std::vector<std::string> pages;
    std::string text = Run("pdftotext -layout " + ShellQuoted(path) + " -");
    // pdftotext ends every page with a form feed.
    size_t start = 0;
    for (size_t feed; (feed = text.find('\f', start)) != std::string::npos; start = feed + 1)
        pages.push_back(text.substr(start, feed - start));
    return pages;
}
