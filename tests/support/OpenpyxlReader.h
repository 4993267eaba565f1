#pragma once

#include <map>
#include <string>

// What openpyxl (tests/support/ReadReport.py, run by the system's Python with Debian's
// python3-openpyxl) finds in an .xlsx file: the reader a Python program would use on the report.
struct OpenpyxlBook {
    // Empty when openpyxl opened the file; otherwise its exception.
    std::string Error;
    // The dimension each sheet declares, keyed by sheet name ("A1:L3").
    std::map<std::string, std::string> Dimensions;
    // Keyed "Sheet!A1": openpyxl's type and the value, "str:Task", "int:3", "float:0.1".
    std::map<std::string, std::string> Cells;
};

OpenpyxlBook ReadWithOpenpyxl(const std::string& path);
