#include "support/ReportReader.h"
#include "support/RunningProgram.h"
#include "support/ScreenReader.h"
#include "support/TempFolder.h"
#include "support/X11Client.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

const char* const kGerman = "de_DE.UTF-8";

// A folder holding the German locale, with its decimal comma: the one tools/test built
// ($BREVANT_TEST_LOCPATH), or else one built here with localedef, so that nothing of the machine's
// locales is changed. Empty, with the reason in `why`, when there is none.
std::string GermanLocaleFolder(const TempFolder& scratch, std::string& why) {
    const char* const given = std::getenv("BREVANT_TEST_LOCPATH");
    const std::string folder = given && *given ? given : scratch.Location().NativePath();
    if (!(given && *given)) {
        const CommandOutput built = RunCommand("localedef -i de_DE -f UTF-8 " +
                                               ShellQuoted(folder + "/" + kGerman) + " 2>&1");
        if (!built.Started || built.Status != 0) {
            why =
                "the de_DE.UTF-8 locale could not be built (localedef, Debian package locales): " +
                built.Text.substr(0, 300);
            return "";
        }
    }
    const CommandOutput point = RunCommand("LOCPATH=" + ShellQuoted(folder) + " LC_ALL=" + kGerman +
                                           " locale decimal_point 2>/dev/null");
    if (point.Text != ",\n") {
        why = "the de_DE.UTF-8 locale in " + folder + " does not load: \"" + point.Text + "\"";
        return "";
    }
    return folder;
}

// In a language that writes decimals with a comma, GTK sets the program's locale to it at
// start-up; the list's column widths, written "90.6", must still be read as numbers, or the
// "% Varozora" column stretches like the Title column.
TEST(LanguageTest, ListColumnsKeepTheirWidthsInADecimalCommaLanguage) {
    TempFolder scratch;
    std::string why;
    const std::string locales = GermanLocaleFolder(scratch, why);
    if (locales.empty()) {
        // tools/test builds the locale; there it must be used, not skipped.
        if (std::getenv("BREVANT_TEST_LOCPATH"))
            FAIL() << why;
        GTEST_SKIP() << why;
    }

    X11Client x11;
    ASSERT_TRUE(x11.Connected()) << "this test needs an X display";
    ScreenReader reader; // before the program, which finds its bus when it starts
    ASSERT_TRUE(reader.Started()) << "no accessibility bus";
    TempFolder data;
    RunningProgram::MakeDataFolder(data.Location());
    RunningProgram program(data.Location(), std::nullopt,
                           {{"LOCPATH", locales}, {"LANG", kGerman}, {"LC_ALL", kGerman}});
    const unsigned long window = program.WaitForWindow(x11, "Brevant Varozora");
    ASSERT_NE(window, 0ul) << "the main window did not appear";

    std::vector<std::pair<std::string, int>> headers;
    int title = 0, percent = 0;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < end && !(title > 1 && percent > 1);) {
        headers = reader.ColumnHeaderWidths(program.Pid());
        for (const auto& [name, width] : headers) {
            if (name == "Title")
                title = width;
            else if (name == "% Varozora")
                percent = width;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(headers.size(), 9u) << "the screen reader found no list of nine columns";
    // Its designed 90.6 px, or the width its bold heading needs where the theme's font is wider.
    EXPECT_GE(percent, 89);
    EXPECT_LE(percent, 120) << "a fixed column, not a second one that stretches";
    EXPECT_GT(title, 3 * percent) << "Title takes what the other columns leave";

    x11.SendDeleteWindow(window);
    EXPECT_TRUE(program.EndsWithZero());
}

} // namespace
