#include "support/ReportTextReader.h"

#include "support/ReportReader.h"

#include <sstream>

namespace {

// The records of `output` that `take` does not know become the reader's complaint.
template <typename Take> ReportTexts Parsed(const CommandOutput& output, Take take) {
    ReportTexts texts;
    if (!output.Started) {
        texts.Error = "python3 could not be run";
        return texts;
    }
    std::istringstream lines(output.Text);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = RecordFields(line);
        if (take(f, texts))
            continue;
        if (f[0] == "error")
            texts.Error = Unescaped(f.back());
        else if (texts.Error.empty())
            texts.Error = line; // a traceback, say
    }
    if (output.Status != 0 && texts.Error.empty())
        texts.Error = "the reader failed";
    return texts;
}

} // namespace

ReportTexts ReadHtmlTexts(const std::string& path) {
    return Parsed(RunReportReader("html", path),
                  [](const std::vector<std::string>& f, ReportTexts& texts) {
                      if (f[0] != "text" || f.size() != 3)
                          return false;
                      texts.Html.emplace_back(f[1], Unescaped(f[2]));
                      return true;
                  });
}

ReportTexts ReadWorkbookTexts(const std::string& path) {
    // openpyxl lists every sheet; the report's texts are the text cells of the first one.
    std::string first;
    return Parsed(RunReportReader("openpyxl", path),
                  [&first](const std::vector<std::string>& f, ReportTexts& texts) {
                      if (f[0] == "sheet" && f.size() == 3) {
                          if (first.empty())
                              first = f[1];
                          return true;
                      }
                      if (f[0] != "cell" || f.size() != 5)
                          return false;
                      if (f[1] == first && f[3] == "str")
                          texts.Cells[f[2]] = Unescaped(f[4]);
                      return true;
                  });
}
