#include "platform/system/DateTime.h"
#include "support/RealInputTest.h"
#include "support/RunningProgram.h"
#include "support/ScreenReader.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "support/X11Client.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const MainTitle = "Brevant Varozora";
const char* const EditorTitle = "Brevant Varozora - Edit Item";

std::string Today() {
    return FormatDate(CurrentDateTime(), "MM/dd/yyyy");
}

std::string Tomorrow() {
    const std::string today = Today();
    std::tm day{};
    day.tm_mon = std::stoi(today.substr(0, 2)) - 1;
    day.tm_mday = std::stoi(today.substr(3, 2)) + 1;
    day.tm_year = std::stoi(today.substr(6)) - 1900;
    day.tm_hour = 12;
    std::mktime(&day);
    return FormatDate(MakeDate(day.tm_year + 1900, day.tm_mon + 1, day.tm_mday), "MM/dd/yyyy");
}

// The real program on the test's own display, used by a person who has no pointing device: keys
// only, through the X server's test input, and not one pointer event. Only the window manager's
// part, giving a newly shown window the keyboard focus, is played by the test.
class KeyboardOnlyTest : public RealInputTest {
protected:
    // Each key waits a moment for the program, as a person does between keys: a key that opens
    // a pop-up goes before the keys meant for the pop-up.
    void Keys(std::initializer_list<const char*> chords) {
        for (const char* chord : chords) {
            input->Press(chord);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    }

    void Type(const std::string& text) {
        input->Type(text, std::chrono::milliseconds(15));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    // Waits for the program's window of this title and gives it the focus.
    unsigned long Activate(const char* title) {
        const unsigned long window = program->WaitForWindow(x11, title);
        EXPECT_NE(window, 0ul) << title << " did not show";
        if (window)
            input->Focus(window);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return window;
    }

    ::testing::AssertionResult Gone(const char* title) {
        if (program->WaitForWindowGone(x11, title, 10))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << title << " is still shown";
    }

    std::vector<std::string> Notes() {
        return QuerySql(folder.Child("Notes.sqlite").NativePath(),
                        "SELECT Title, Details, Priority, Stage, Varozora, Category, EntryDate, "
                        "DueDate, StartedDate, CompletionDate FROM Note");
    }

    TempFolder data;
    const FileLocation folder = RunningProgram::MakeDataFolder(data.Location());
    X11Client x11;
    std::unique_ptr<RunningProgram> program;
};

TEST_F(KeyboardOnlyTest, ANoteIsAddedEditedAndRemovedAndTheNameTypedWithKeysAlone) {
    program = std::make_unique<RunningProgram>(data.Location());
    const unsigned long main = Activate(MainTitle);
    ASSERT_NE(main, 0ul);

    // Ctrl+N adds. Typing starts in the title; Alt and a label's underlined letter reach its
    // field; Space opens a pop-up, whose rows Down and Return pick.
    Keys({"Ctrl+n"});
    ASSERT_NE(Activate(EditorTitle), 0ul);
    Type("Call the bank");
    Keys({"Alt+d"});
    Type("Ask about the loan\nBring the papers");
    Keys({"Alt+p", "space", "Down", "Down", "Down", "Return"});
    Keys({"Alt+s", "space", "Down", "Return"});
    Keys({"Alt+v"});
    Type("45");
    // The due date's calendar opens on Space; Return picks the day the arrows moved to.
    Keys({"Alt+u", "space", "Right", "Return"});
    // The arrows move the category from Task to Note.
    Keys({"Alt+a", "Right", "Right"});
    Keys({"Ctrl+s"});
    ASSERT_TRUE(Gone(EditorTitle));

    // A second note, saved with Ctrl+Return from the details.
    input->Focus(main);
    Keys({"Ctrl+n"});
    ASSERT_NE(Activate(EditorTitle), 0ul);
    Type("Throw away");
    Keys({"Alt+d"});
    Type("old receipts");
    Keys({"Ctrl+Return"});
    ASSERT_TRUE(Gone(EditorTitle));
    ASSERT_TRUE(WaitUntil([&] { return Notes().size() == 2; }, std::chrono::seconds(10)));

    // Return on the first row opens it; Escape leaves it unchanged, Ctrl+S saves a new title.
    input->Focus(main);
    Keys({"Home", "Return"});
    ASSERT_NE(Activate(EditorTitle), 0ul);
    Keys({"Escape"});
    ASSERT_TRUE(Gone(EditorTitle));
    input->Focus(main);
    Keys({"Home", "Return"});
    ASSERT_NE(Activate(EditorTitle), 0ul);
    Keys({"Alt+t"});
    Type("Call the bank at nine");
    Keys({"Ctrl+s"});
    ASSERT_TRUE(Gone(EditorTitle));

    // Delete removes the selected second note.
    input->Focus(main);
    Keys({"End", "Delete"});
    ASSERT_TRUE(WaitUntil([&] { return Notes().size() == 1; }, std::chrono::seconds(10)));

    // F6 leads to the name field; Ctrl+Q quits from there.
    Keys({"F6"});
    Type("Jane Doe");
    Keys({"Ctrl+q"});
    ASSERT_TRUE(program->EndsWithZero());

    // The calendar opens on the day the note was entered, today; Right moved it on by one.
    EXPECT_EQ(Notes(), std::vector<std::string>{
                           "Call the bank at nine|Ask about the loan\nBring the papers|3|1|45|3|" +
                           Today() + "|" + Tomorrow() + "||"});
    EXPECT_EQ(ReadFileBytes(folder.Child("DidorazaVodivivo.txt")), "Jane Doe\n");
}

// Help › About and the licence from the About window, each put away with Escape; the licence's
// OK is reached from its text with Tab.
TEST_F(KeyboardOnlyTest, AboutAndTheLicenceAreOpenedAndClosedWithKeys) {
    program = std::make_unique<RunningProgram>(data.Location());
    const unsigned long main = Activate(MainTitle);
    ASSERT_NE(main, 0ul);

    Keys({"Alt+h", "Return"});
    ASSERT_NE(Activate("About"), 0ul);
    // OK, the link and the picture come before "License Agreement".
    Keys({"Tab", "Tab", "Tab", "space"});
    ASSERT_NE(Activate("License Agreement"), 0ul);
    // From the text, Tab reaches OK, and Return presses it.
    Keys({"Tab", "Return"});
    ASSERT_TRUE(Gone("License Agreement"));

    input->Focus(main);
    Keys({"Alt+h", "Down", "Return"});
    ASSERT_NE(Activate("License Agreement"), 0ul);
    Keys({"Escape"});
    EXPECT_TRUE(Gone("License Agreement"));

    Activate("About");
    Keys({"Escape"});
    EXPECT_TRUE(Gone("About"));

    input->Focus(main);
    Keys({"Ctrl+q"});
    EXPECT_TRUE(program->EndsWithZero());
}

// Keys with nothing to act on change nothing: Delete and F6 in an empty list, and Ctrl+N in the
// main window while its editor is open, which opens no second editor.
TEST_F(KeyboardOnlyTest, KeysWithNothingToActOnChangeNothing) {
    program = std::make_unique<RunningProgram>(data.Location());
    const unsigned long main = Activate(MainTitle);
    ASSERT_NE(main, 0ul);
    Keys({"Delete", "F6", "F6", "Delete", "Return"});
    EXPECT_TRUE(program->WaitForShownWindows(x11, 1));

    Keys({"Ctrl+n"});
    ASSERT_NE(Activate(EditorTitle), 0ul);
    Type("Only one");
    input->Focus(main);
    Keys({"Ctrl+n"});
    EXPECT_TRUE(program->WaitForShownWindows(x11, 2));
    Activate(EditorTitle);
    Keys({"Ctrl+s"});
    ASSERT_TRUE(Gone(EditorTitle));
    EXPECT_TRUE(program->WaitForShownWindows(x11, 1));

    input->Focus(main);
    Keys({"Ctrl+q"});
    ASSERT_TRUE(program->EndsWithZero());
    EXPECT_EQ(QuerySql(folder.Child("Notes.sqlite").NativePath(), "SELECT Title FROM Note"),
              std::vector<std::string>{"Only one"});
}

// A note another tool wrote, its dates in its own forms, opened and saved by keys: every byte of
// every date is kept.
TEST_F(KeyboardOnlyTest, DatesOfAnyFormAndLengthStayByteForByteThroughAnEdit) {
    const std::string file = folder.Child("Notes.sqlite").NativePath();
    RunSql(file, std::string(NoteTableSql) +
                     ";INSERT INTO Note (Category, Details, Title, Priority, Stage, Varozora, "
                     "EntryDate, DueDate, StartedDate, CompletionDate) VALUES (1, '', 'Two' || "
                     "char(10) || 'lines', 2, 0, 5, '2024-01-15T10:30:00.000Z', '12/31/2024 xyz', "
                     "'12/31/2024 xyzw', 'x' || char(0) || 'y')");
    const std::string dates = "SELECT hex(EntryDate), hex(DueDate), hex(StartedDate), "
                              "hex(CompletionDate), Title FROM Note";
    const std::vector<std::string> before = QuerySql(file, dates);
    program = std::make_unique<RunningProgram>(data.Location());
    const unsigned long main = Activate(MainTitle);
    ASSERT_NE(main, 0ul);
    Keys({"Home", "Return"});
    ASSERT_NE(Activate(EditorTitle), 0ul);
    // Reaching the field selects its text, which the typing replaces.
    Keys({"Alt+v"});
    Type("60");
    Keys({"Ctrl+s"});
    ASSERT_TRUE(Gone(EditorTitle));
    input->Focus(main);
    Keys({"Ctrl+q"});
    ASSERT_TRUE(program->EndsWithZero());
    EXPECT_EQ(QuerySql(file, dates), before);
    EXPECT_EQ(QuerySql(file, "SELECT Varozora FROM Note"), std::vector<std::string>{"60"});
}

// The same person, hearing the program through a screen reader (AT-SPI) as well.
class KeyboardAndScreenReaderTest : public KeyboardOnlyTest {
protected:
    void SetUp() override { ASSERT_TRUE(reader.Started()) << "no accessibility bus"; }

    // Polls a reading until it answers what is expected; answers the last reading.
    template <class Reading, class Expected> auto Hear(Reading read, const Expected& expected) {
        auto heard = read();
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             !(heard == expected) && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            heard = read();
        }
        return heard;
    }

    // The rows heard as selected, and the row of the list's cursor (-1: none has the focus).
    std::pair<std::vector<int>, int> Selection() {
        const ScreenReader::ListSelection heard = reader.ListSelected(program->Pid());
        return {heard.Selected, heard.Focused};
    }

    // The editor's controls as heard: each shown one's name, and its text where it has one,
    // the one with the keyboard focus marked with a star.
    std::vector<std::string> Editor() {
        std::vector<std::string> heard;
        for (const ScreenReader::Control& control : reader.Controls(program->Pid()))
            if (control.Window == EditorTitle &&
                (control.Role == "text" || control.Role == "calendar"))
                heard.push_back((control.Focused ? "*" : "") + control.Name + control.Text);
        return heard;
    }

    ScreenReader reader; // before the program, which finds its bus when it starts
};

// Escape closes the calendar that Space opened and nothing else: the editor stays with what was
// typed and the keys go back to the date field; in a pop-up it closes the pop-up alone.
TEST_F(KeyboardAndScreenReaderTest, EscapeClosesOnlyTheCalendarOrPopupThatIsOpen) {
    program = std::make_unique<RunningProgram>(data.Location());
    ASSERT_NE(Activate(MainTitle), 0ul);
    Keys({"Ctrl+n"});
    ASSERT_NE(Activate(EditorTitle), 0ul);
    Type("Call the bank");
    Keys({"Alt+u", "space", "Right"});
    const std::string today = Today();
    const std::vector<std::string> calendarOpen = {
        "Title:Call the bank", "Details:",      "% Varozora:0",     "Entry Date:" + today,
        "Due Date:",           "Started Date:", "Completion Date:", "*Calendar"};
    ASSERT_EQ(Hear([&] { return Editor(); }, calendarOpen), calendarOpen);

    Keys({"Escape"});
    const std::vector<std::string> calendarClosed = {
        "Title:Call the bank", "Details:",      "% Varozora:0",    "Entry Date:" + today,
        "*Due Date:",          "Started Date:", "Completion Date:"};
    EXPECT_EQ(Hear([&] { return Editor(); }, calendarClosed), calendarClosed);
    EXPECT_TRUE(program->WaitForShownWindows(x11, 2)) << "the editor closed";

    // A pop-up opened by Space closes alone, its row unchanged.
    Keys({"Alt+p", "space", "Down", "Escape"});
    EXPECT_TRUE(program->WaitForShownWindows(x11, 2));
    std::vector<std::string> popupClosed = calendarClosed;
    popupClosed[4] = "Due Date:";
    EXPECT_EQ(Hear([&] { return Editor(); }, popupClosed), popupClosed);

    // Every calendar key still works: Space opens it again on the day Right moved to, and Return
    // picks it.
    Keys({"Alt+u", "space", "Return", "Ctrl+s"});
    ASSERT_TRUE(Gone(EditorTitle));
    input->Focus(program->WaitForWindow(x11, MainTitle));
    Keys({"Ctrl+q"});
    ASSERT_TRUE(program->EndsWithZero());
    EXPECT_EQ(Notes(), std::vector<std::string>{"Call the bank||0|0|0|1|" + today + "|" +
                                                Tomorrow() + "||"});
}

// The list's keys act on the row shown selected and on no other: the first Down selects the first
// row; Delete selects the row that takes the removed one's place, or the one before it at the
// end; Return opens the row heard as selected; with nothing selected Return and Delete do nothing.
TEST_F(KeyboardAndScreenReaderTest, ListKeysActOnTheRowShownSelected) {
    RunSql(folder.Child("Notes.sqlite").NativePath(),
           std::string(NoteTableSql) +
               ";INSERT INTO Note (Category, Details, Title, Priority, Stage, Varozora, EntryDate, "
               "DueDate, StartedDate, CompletionDate) VALUES (1, '', 'First', 0, 0, 0, '', '', "
               "'', ''), (1, '', 'Second', 0, 0, 0, '', '', '', ''), (1, '', 'Third', 0, 0, 0, "
               "'', '', '', '')");
    program = std::make_unique<RunningProgram>(data.Location());
    const unsigned long main = Activate(MainTitle);
    ASSERT_NE(main, 0ul);
    using Heard = std::pair<std::vector<int>, int>;
    auto selection = [&] { return Selection(); };
    // Return opens the editor on the note of this title, heard in its title field; Escape puts
    // it away unchanged.
    auto returnOpens = [&](const std::string& title) {
        Keys({"Return"});
        if (!Activate(EditorTitle))
            return;
        const std::string heard = Hear([&] { return Editor().at(0); }, "*Title:" + title);
        EXPECT_EQ(heard, "*Title:" + title);
        Keys({"Escape"});
        EXPECT_TRUE(Gone(EditorTitle));
        Activate(MainTitle);
    };

    ASSERT_EQ(Hear(selection, Heard{{}, -1}), (Heard{{}, -1})) << "the list starts unselected";
    Keys({"Down"});
    EXPECT_EQ(Hear(selection, Heard{{0}, 0}), (Heard{{0}, 0}));
    returnOpens("First");

    Keys({"Down", "Down"});
    EXPECT_EQ(Hear(selection, Heard{{1}, 1}), (Heard{{1}, 1}));
    Keys({"Delete"});
    ASSERT_TRUE(WaitUntil([&] { return Notes().size() == 2; }, std::chrono::seconds(10)));
    EXPECT_EQ(Hear(selection, Heard{{1}, 1}), (Heard{{1}, 1})) << "the next row takes its place";
    returnOpens("Third");

    Keys({"End", "Delete"});
    ASSERT_TRUE(WaitUntil([&] { return Notes().size() == 1; }, std::chrono::seconds(10)));
    EXPECT_EQ(Hear(selection, Heard{{0}, 0}), (Heard{{0}, 0})) << "the last row's neighbour";
    Keys({"Delete"});
    ASSERT_TRUE(WaitUntil([&] { return Notes().empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(Hear(selection, Heard{{}, -1}), (Heard{{}, -1}));
    Keys({"Return", "Delete"});
    EXPECT_TRUE(program->WaitForShownWindows(x11, 1)) << "Return opened an editor";

    Keys({"Ctrl+q"});
    ASSERT_TRUE(program->EndsWithZero());
}

// After an Add, an edit or a Restore refills the list, no row is shown selected and none is
// acted on: Return and Delete do nothing until a key selects a row, which starts from the first.
TEST_F(KeyboardAndScreenReaderTest, AfterARefillTheKeysActOnNoRowUntilOneIsShownSelected) {
    const std::string file = folder.Child("Notes.sqlite").NativePath();
    RunSql(file, std::string(NoteTableSql) +
                     ";INSERT INTO Note (Category, Details, Title, Priority, Stage, Varozora, "
                     "EntryDate, DueDate, StartedDate, CompletionDate) VALUES (1, '', 'First', 0, "
                     "0, 0, '', '', '', ''), (1, '', 'Second', 0, 0, 0, '', '', '', '')");
    // The backup waits where Restore Data's file chooser opens, on the desktop, under the name
    // it picks out there: Return takes it.
    const FileLocation desktop = data.Location().Child("Desktop");
    desktop.CreateAsFolder();
    RunSql(desktop.Child("Notes.sqlite").NativePath(),
           std::string(NoteTableSql) +
               ";INSERT INTO Note (Category, Details, Title, Priority, Stage, Varozora, "
               "EntryDate, DueDate, StartedDate, CompletionDate) VALUES (1, '', 'Kept', "
               "0, 0, 0, '', '', '', ''), (1, '', 'Also kept', 0, 0, 0, '', '', '', '')");
    program = std::make_unique<RunningProgram>(
        data.Location(), std::nullopt,
        RunningProgram::Environment{{"HOME", data.Location().NativePath()},
                                    {"XDG_CONFIG_HOME", data.Location().NativePath()}});
    const unsigned long main = Activate(MainTitle);
    ASSERT_NE(main, 0ul);
    using Heard = std::pair<std::vector<int>, int>;
    auto selection = [&] { return Selection(); };
    auto titles = [&] { return QuerySql(file, "SELECT Title FROM Note"); };
    // Return and Delete with no row shown selected: no editor, no note gone; then Down selects
    // the first row, which Return opens.
    auto keysActOnNothingUnseen = [&](const std::vector<std::string>& listed) {
        EXPECT_EQ(Hear(selection, Heard{{}, -1}), (Heard{{}, -1}));
        const std::vector<std::string> stored = titles();
        Keys({"Return", "Delete"});
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ASSERT_EQ(x11.ShownWindows(program->Pid()).size(), 1u) << "Return opened an editor";
        EXPECT_EQ(titles(), stored) << "Delete removed a note";
        Keys({"Down"});
        EXPECT_EQ(Hear(selection, Heard{{0}, 0}), (Heard{{0}, 0}));
        Keys({"Return"});
        if (!Activate(EditorTitle))
            return;
        EXPECT_EQ(Hear([&] { return Editor().at(0); }, "*Title:" + listed[0]),
                  "*Title:" + listed[0]);
        Keys({"Escape"});
        EXPECT_TRUE(Gone(EditorTitle));
        Activate(MainTitle);
    };

    {
        SCOPED_TRACE("after an Add");
        Keys({"End", "Ctrl+n"});
        ASSERT_NE(Activate(EditorTitle), 0ul);
        Type("Third");
        Keys({"Ctrl+s"});
        ASSERT_TRUE(Gone(EditorTitle));
        Activate(MainTitle);
        ASSERT_TRUE(WaitUntil([&] { return titles().size() == 3; }, std::chrono::seconds(10)));
        keysActOnNothingUnseen({"First", "Second", "Third"});
    }
    {
        SCOPED_TRACE("after an edit");
        // The editor put away by Escape left the list refilled, nothing selected.
        Keys({"Down", "Down"});
        ASSERT_EQ(Hear(selection, Heard{{1}, 1}), (Heard{{1}, 1}));
        Keys({"Return"});
        ASSERT_NE(Activate(EditorTitle), 0ul);
        Keys({"Alt+t"});
        Type("Second, edited");
        Keys({"Ctrl+s"});
        ASSERT_TRUE(Gone(EditorTitle));
        Activate(MainTitle);
        keysActOnNothingUnseen({"First", "Second, edited", "Third"});
    }
    {
        SCOPED_TRACE("after a Restore");
        // File, then Restore Data: the fifth entry after the report submenus' three and the
        // separator, which the keys pass by.
        Keys({"End", "Alt+f", "Down", "Down", "Down", "Down", "Return"});
        ASSERT_NE(Activate("Open File"), 0ul);
        // The chooser lists the folder's files before it picks one out.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Keys({"Return"});
        ASSERT_TRUE(Gone("Open File"));
        ASSERT_TRUE(program->WaitForShownWindows(x11, 2)) << "no message said it was restored";
        program->DismissMessage(x11, *input);
        ASSERT_TRUE(program->WaitForShownWindows(x11, 1)) << "the message stayed";
        EXPECT_EQ(titles(), (std::vector<std::string>{"Kept", "Also kept"}));
        Activate(MainTitle);
        keysActOnNothingUnseen({"Kept", "Also kept"});
    }

    Keys({"Ctrl+q"});
    ASSERT_TRUE(program->EndsWithZero());
}

} // namespace
