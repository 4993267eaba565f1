#include "support/XlsxReader.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>

namespace {

std::string ScriptPath() {
    const std::string here = __FILE__;
    return here.substr(0, here.rfind('/') + 1) + "ReadXlsx.py";
}

std::string Quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

std::string Unescaped(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == 'n')
            result += '\n';
        else if (next == 'r')
            result += '\r';
        else if (next == 't')
            result += '\t';
        else if (next == 'x' && i + 2 < text.size()) {
            result += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            result += next;
    }
    return result;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find('\t', from)) != std::string::npos; from = at + 1)
        fields.push_back(Unescaped(line.substr(from, at - from)));
    fields.push_back(Unescaped(line.substr(from)));
    return fields;
}

} // namespace

XlsxContents ReadXlsx(const std::string& path) {
    XlsxContents contents;
    const std::string command =
        "PYTHONIOENCODING=utf-8 python3 " + Quoted(ScriptPath()) + " " + Quoted(path) + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        contents.Error = "python3 could not be run";
        return contents;
    }
    std::string output;
    char buffer[4096];
    for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, read);
    const int status = pclose(pipe.release());

    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "part" && f.size() == 3)
            contents.Parts.push_back(f[1] + " " + f[2]);
        else if (f[0] == "sheet" && f.size() == 2)
            contents.Sheets.push_back(f[1]);
        else if (f[0] == "col" && f.size() == 4)
            contents.Widths[f[1] + "!" + f[2]] = f[3];
        else if (f[0] == "cell" && f.size() == 6)
            contents.Cells[f[1] + "!" + f[2]] = {f[3], f[4], f[5]};
        else if (f[0] == "error" && f.size() == 2)
            contents.Error = f[1];
        else
            contents.Error += "reader: " + line + "\n";
    }
    if (status != 0 && contents.Error.empty())
        contents.Error = "the reader failed: " + output;
    return contents;
}

void PrintTo(const XlsxContents::Cell& cell, std::ostream* out) {
    *out << "{" << cell.Kind << ", \"" << cell.Value << "\", " << cell.Style << "}";
}
