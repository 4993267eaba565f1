#include "support/ReportTextReader.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

std::string ScriptPath() {
    const std::string here = __FILE__;
    return here.substr(0, here.rfind('/') + 1) + "ReadReportTexts.py";
}

std::string Quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// Undoes the script's escapes: \\, \t, \n, \r and \xHH.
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

ReportTexts Read(const std::string& mode, const std::string& path) {
    // Debian's own interpreter, which the python3-openpyxl package serves, before any other
    // python3 on the PATH.
    const std::string python =
        ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string command = "PYTHONIOENCODING=utf-8 " + python + " " + Quoted(ScriptPath()) +
                                " " + mode + " " + Quoted(path) + " 2>&1";
    ReportTexts texts;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        texts.Error = "python3 could not be run";
        return texts;
    }
    std::string output;
    char buffer[4096];
    for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, read);
    const int status = pclose(pipe.release());

    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::size_t from = 0;
        for (std::size_t at; f.size() < 2 && (at = line.find('\t', from)) != std::string::npos;
             from = at + 1)
            f.push_back(line.substr(from, at - from));
        f.push_back(Unescaped(line.substr(from)));
        if (f[0] == "text" && f.size() == 3)
            texts.Html.emplace_back(f[1], f[2]);
        else if (f[0] == "cell" && f.size() == 3)
            texts.Cells[f[1]] = f[2];
        else if (f[0] == "error")
            texts.Error = f.back();
        else if (texts.Error.empty())
            texts.Error = line; // a traceback, say
    }
    if (status != 0 && texts.Error.empty())
        texts.Error = "the reader failed";
    return texts;
}

} // namespace

ReportTexts ReadHtmlTexts(const std::string& path) {
    return Read("html", path);
}

ReportTexts ReadWorkbookTexts(const std::string& path) {
    return Read("xlsx", path);
}
