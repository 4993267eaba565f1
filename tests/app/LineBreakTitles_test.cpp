#include "support/ReportReader.h"
#include "support/RunningProgram.h"
#include "support/ScreenReader.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "support/X11Client.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <thread>

namespace {

// The sqlite3 command-line program, another tool a person may have written their notes with.
CommandOutput Sqlite3(const std::string& database, const std::string& sql) {
    return RunCommand("sqlite3 " + ShellQuoted(database) + " " + ShellQuoted(sql) + " 2>&1");
}

// Titles another tool stored with line breaks of every kind (CR, LF, CR LF, U+2028, U+2029): the
// list shows each on one line, with a space for each break, in a row no taller than a plain one;
// the file keeps them byte for byte.
TEST(LineBreakTitlesTest, TitlesWrittenBySqlite3ReadAsOneLineAndStayAsWritten) {
    X11Client x11;
    ASSERT_TRUE(x11.Connected()) << "this test needs an X display";
    ScreenReader reader; // before the program, which finds its bus when it starts
    ASSERT_TRUE(reader.Started()) << "no accessibility bus";
    TempFolder data;
    const std::string database =
        RunningProgram::MakeDataFolder(data.Location()).Child("Notes.sqlite").NativePath();

    const char* const row = "INSERT INTO Note VALUES (0, 0, %s, '', 0, 0, '', '', '', '');";
    const std::map<std::string, std::string> shownAs = {
        {"'Plain title'", "Plain title"},
        {"'Line' || char(8232) || 'two'", "Line two"},
        {"'Para' || char(8233) || 'graph'", "Para graph"},
        {"'Carriage' || char(13) || 'return'", "Carriage return"},
        {"'Line' || char(10) || 'feed'", "Line feed"},
        {"'Windows' || char(13, 10) || 'ending'", "Windows ending"},
    };
    std::string script = NoteTableSql;
    for (const auto& [title, shown] : shownAs) {
        char statement[200];
        std::snprintf(statement, sizeof statement, row, title.c_str());
        script += statement;
    }
    const CommandOutput written = Sqlite3(database, script);
    ASSERT_TRUE(written.Started && written.Status == 0)
        << "sqlite3 (Debian package sqlite3) could not write the notes: " << written.Text;
    const std::string hexQuery = "SELECT hex(Title) FROM Note ORDER BY hex(Title);";
    const CommandOutput before = Sqlite3(database, hexQuery);
    ASSERT_EQ(before.Status, 0) << before.Text;
    // What sqlite3 wrote: the separators as UTF-8, the CR LF as two bytes.
    for (const char* bytes : {"E280A8", "E280A9", "0D0A", "0D72", "0A66"})
        ASSERT_NE(before.Text.find(bytes), std::string::npos) << bytes << " in\n" << before.Text;

    RunningProgram program(data.Location());
    const unsigned long window = program.WaitForWindow(x11, "Brevant Varozora");
    ASSERT_NE(window, 0ul) << "the main window did not appear";

    std::vector<ScreenReader::ListCell> titles;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < end;) {
        titles.clear();
        for (ScreenReader::ListCell& cell : reader.ListCells(program.Pid()))
            if (cell.Column == "Title")
                titles.push_back(std::move(cell));
        if (titles.size() == shownAs.size() && titles.front().Height > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(titles.size(), shownAs.size()) << "the screen reader did not find every title";
    std::multiset<std::string> heard, expected;
    int plainHeight = 0;
    for (const ScreenReader::ListCell& cell : titles) {
        heard.insert(cell.Text);
        if (cell.Text == "Plain title")
            plainHeight = cell.Height;
    }
    for (const auto& [title, shown] : shownAs)
        expected.insert(shown);
    EXPECT_EQ(heard, expected);
    ASSERT_GT(plainHeight, 0) << "the screen reader found no extents for the plain title";
    for (const ScreenReader::ListCell& cell : titles)
        EXPECT_EQ(cell.Height, plainHeight) << "the row of \"" << cell.Text << "\"";

    x11.SendDeleteWindow(window);
    EXPECT_TRUE(program.EndsWithZero());
    const CommandOutput after = Sqlite3(database, hexQuery);
    ASSERT_EQ(after.Status, 0) << after.Text;
    EXPECT_EQ(after.Text, before.Text) << "the titles are no longer as sqlite3 wrote them";
}

} // namespace
