#pragma once

#include <string>
#include <vector>

// What poppler's tools read from a PDF file, for checking written documents as a viewer sees
// them. A missing tool or an unreadable file fails the calling test.

struct PdfInfo {
    int Pages = 0;
    double Width = 0; // of the first page, in points
    double Height = 0;
    std::string Creator;
    std::string Producer;
};

PdfInfo ReadPdfInfo(const std::string& path);

// The text of each page, in reading order.
std::vector<std::string> ReadPdfPages(const std::string& path);
