/*
 * Runs shell commands and the Python report-reading script, and parses the script's tab-separated,
 * escaped record lines. RunCommand captures a command's output and wait status. RunReportReader
 * builds the script's command line with quoted paths and its error stream folded into the output.
 * ReadReportRecords passes each line's fields to the caller's callback and boils what is left over
 * down to one error text. RecordFields and Unescaped are the parsing steps that callbacks use on
 * each record.
 */
#include "support/ReportReader.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <unistd.h>

CommandOutput RunCommand(const std::string& command) {
    CommandOutput output;
    // With pclose as the deleter, the pipe is still closed if appending to the text throws.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return output;
    output.Started = true;
    char buffer[65536];
    // Reads in 64 KiB blocks until fread returns 0, at end of input or on a read error.
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.Text.append(buffer, read);
    // The pointer is released first so the deleter does not close the pipe a second time; Status
    // keeps pclose's wait status.
    output.Status = ::pclose(pipe.release());
    return output;
}

std::string ShellQuoted(const std::string& text) {
    std::string result = "'";
    // Each single quote becomes '\'' (close the word, add an escaped quote, reopen), so "it's"
    // becomes 'it'\''s'.
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

std::string SystemPython() {
    // The absolute path is used when it is executable; otherwise the shell searches PATH for
    // python3.
    return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

CommandOutput RunReportReader(const std::string& mode, const std::string& path) {
    // Not __FILE__: with ccache's base folder it is relative to the build folder, and a test
    // program may run from anywhere.
    const std::string script = BREVANT_SOURCE_DIR "/tests/support/ReadReport.py";
    // `mode` goes in unquoted, so it must be a single plain word. The 2>&1 brings Python's
    // tracebacks into Text, where ReadReportRecords can report them.
    return RunCommand("PYTHONIOENCODING=utf-8 " + SystemPython() + " " + ShellQuoted(script) + " " +
                      mode + " " + ShellQuoted(path) + " 2>&1");
}

std::string ReadReportRecords(const std::string& mode, const std::string& path,
                              const std::function<bool(const std::vector<std::string>&)>& take) {
    const CommandOutput output = RunReportReader(mode, path);
    if (!output.Started)
        return "python3 could not be run";
    std::string error;
    std::istringstream lines(output.Text);
    // Lines the callback takes are skipped. An "error" record's last field replaces any earlier
    // message, so the last such record wins. Any other untaken line is kept only while no message
    // is set yet.
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = RecordFields(line);
        if (take(f))
            continue;
        if (f[0] == "error")
            error = Unescaped(f.back());
        else if (error.empty())
            error = line;
    }
    // A run that failed without printing anything untaken is reported with at most the first 2000
    // characters of its output.
    if (output.Status != 0 && error.empty())
        error = "the reader failed: " + output.Text.substr(0, 2000);
    return error;
}

std::vector<std::string> RecordFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    // The line is split at every tab, and adjacent tabs give empty fields: "a\t\tb" gives {"a",
    // "", "b"}. A line with no tab is one field, so callers can always read f[0].
    for (std::size_t at; (at = line.find('\t', from)) != std::string::npos; from = at + 1)
        fields.push_back(line.substr(from, at - from));
    fields.push_back(line.substr(from));
    return fields;
}

std::string Unescaped(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text is copied as it is.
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
            // The two characters after the x are read as a hexadecimal byte ("\x09" gives a tab)
            // and then skipped by the i += 2.
            result += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            result += next;
    }
    return result;
}
