#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs the outside tools the tests read our files with, and takes their records apart.

// What a command printed and how it ended.
struct CommandOutput {
    // False when no shell could be started; Text and Status are then empty and -1.
    bool Started = false;
    std::string Text;
    // As pclose answers it: 0 for a command that exited with 0.
    int Status = -1;
};

CommandOutput RunCommand(const std::string& command);

// `text` as one word for the shell.
std::string ShellQuoted(const std::string& text);

// Debian's own python3, whose packages (python3-openpyxl, python3-gi) the tests' scripts need,
// before any other python3 on the PATH.
std::string SystemPython();

// tests/support/ReadReport.py in `mode` ("html", "openpyxl" or "xlsx") on `path`, its complaints
// included in the output, run by SystemPython.
CommandOutput RunReportReader(const std::string& mode, const std::string& path);

// Runs the script as RunReportReader does and shows `take` the fields (RecordFields) of each
// record it printed; `take` answers whether it knew the record. Answers why the file was not
// read: the script's "error" record, the first line nobody took (a traceback, say) or a run that
// failed; empty when it was read.
std::string ReadReportRecords(const std::string& mode, const std::string& path,
                              const std::function<bool(const std::vector<std::string>&)>& take);

// The tab-separated fields of one of the script's records, escapes still as written.
std::vector<std::string> RecordFields(const std::string& line);

// Undoes the script's escapes: \\, \t, \n, \r and \xHH.
std::string Unescaped(const std::string& text);
