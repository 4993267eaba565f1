#include "support/OpenpyxlReader.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

std::string ScriptPath() {
    const std::string here = __FILE__;
    return here.substr(0, here.rfind('/') + 1) + "ReadWithOpenpyxl.py";
}

std::string Quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// The fields of one record; escapes stay as the script wrote them, except a tab's.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find('\t', from)) != std::string::npos; from = at + 1)
        fields.push_back(line.substr(from, at - from));
    fields.push_back(line.substr(from));
    return fields;
}

} // namespace

OpenpyxlBook ReadWithOpenpyxl(const std::string& path) {
    OpenpyxlBook book;
    // Debian's openpyxl belongs to the system's Python, whatever else is first on PATH.
    const std::string command = "PYTHONIOENCODING=utf-8 /usr/bin/python3 " + Quoted(ScriptPath()) +
                                " " + Quoted(path) + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        book.Error = "python3 could not be run";
        return book;
    }
    std::string output;
    char buffer[65536];
    for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, read);
    const int status = pclose(pipe.release());

    std::size_t from = 0;
    while (from < output.size()) {
        std::size_t end = output.find('\n', from);
        if (end == std::string::npos)
            end = output.size();
        const std::vector<std::string> f = Fields(output.substr(from, end - from));
        from = end + 1;
        if (f[0] == "sheet" && f.size() == 3)
            book.Dimensions[f[1]] = f[2];
        else if (f[0] == "cell" && f.size() == 5)
            book.Cells[f[1] + "!" + f[2]] = f[3] + ":" + f[4];
        else if (f[0] == "error" && f.size() == 2)
            book.Error = f[1];
        else if (book.Error.empty())
            book.Error = "reader: " + output.substr(0, 2000);
    }
    if (status != 0 && book.Error.empty())
        book.Error = "reader exited with " + std::to_string(status);
    return book;
}
