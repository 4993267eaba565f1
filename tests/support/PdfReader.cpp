#include "support/PdfReader.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string Quoted(const std::string& path) {
    std::string quoted = "'";
    for (char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Run(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, got);
        EXPECT_EQ(::pclose(pipe), 0) << command;
    } else {
        ADD_FAILURE() << "cannot run " << command;
    }
    return output;
}

std::string After(const std::string& text, const std::string& key) {
    const auto at = text.find("\n" + key + ":");
    if (at == std::string::npos)
        return "";
    const auto start = text.find_first_not_of(' ', at + key.size() + 2);
    return text.substr(start, text.find('\n', start) - start);
}

} // namespace

PdfInfo ReadPdfInfo(const std::string& path) {
    const std::string text = "\n" + Run("pdfinfo " + Quoted(path));
    PdfInfo info;
    info.Pages = std::atoi(After(text, "Pages").c_str());
    std::istringstream size(After(text, "Page size"));
    std::string times;
    size >> info.Width >> times >> info.Height;
    info.Creator = After(text, "Creator");
    info.Producer = After(text, "Producer");
    return info;
}

std::vector<std::string> ReadPdfPages(const std::string& path) {
    std::vector<std::string> pages;
    std::string text = Run("pdftotext -layout " + Quoted(path) + " -");
    // pdftotext ends every page with a form feed.
    size_t start = 0;
    for (size_t feed; (feed = text.find('\f', start)) != std::string::npos; start = feed + 1)
        pages.push_back(text.substr(start, feed - start));
    return pages;
}
