/*
 * Checks the date picker as a GTK calendar: it stays hidden until its own visible flag is set, it
 * reports the selected date with months counted from one, it raises its date-changed signal, and
 * its arrow and page keys move the selection. Widgets are built on the stack in each test, and
 * RunPending lets queued GTK work finish before checking.
 */
#include "components/DatePicker.h"
#include "support/GtkFixture.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/fixed.h>
#include <gtkmm/window.h>

namespace {

class DatePickerTest : public GtkFixture {};

// show_all on the window must not show the picker. The widget name is set as given, while the
// accessible name must differ from it.
TEST_F(DatePickerTest, StartsHiddenEvenWhenItsWindowShowsAllAndFollowsItsVisibleFlag) {
    Gtk::Window window;
    Gtk::Fixed layout;
    DatePicker picker("DatePicker1");
    layout.put(picker, 0, 0);
    window.add(layout);
    window.show_all();
    RunPending();
    EXPECT_FALSE(picker.get_visible());
    picker.set_visible(true);
    EXPECT_TRUE(picker.get_visible());
    picker.set_visible(false);
    EXPECT_FALSE(picker.get_visible());
    EXPECT_EQ(picker.get_name(), "DatePicker1");
    EXPECT_NE(picker.get_accessible()->get_name(), "DatePicker1");
}

TEST_F(DatePickerTest, GivesTheSelectedDateWithMonthsFromOneAndNoneWithoutADay) {
    DatePicker picker("DatePicker1");
    EXPECT_TRUE(picker.SelectedDate()) << "starts on a selected day";

    picker.select_month(2, 2024); // GTK counts months from 0: March
    picker.select_day(7);
    auto date = picker.SelectedDate();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->Year, 2024);
    EXPECT_EQ(date->Month, 3);
    EXPECT_EQ(date->Day, 7);

    // A day of 0 means no day is selected in a GTK calendar, which the picker reports as no date.
    picker.select_day(0);
    EXPECT_FALSE(picker.SelectedDate());
}

TEST_F(DatePickerTest, RaisesDateChangedForDaysAndMonths) {
    DatePicker picker("DatePicker1");
    int raised = 0;
    picker.SignalDateChanged().connect([&] { ++raised; });
    picker.select_month(11, 1999);
    // A month change may raise the signal more than once, so only at least one is required, while
    // a day change must raise it exactly once.
    EXPECT_GE(raised, 1);
    raised = 0;
    picker.select_day(31);
    EXPECT_EQ(raised, 1);
}

// The keys select the day they reach, across the ends of months and years, so that what the
// calendar marks is what a pick takes.
TEST_F(DatePickerTest, ArrowAndPageKeysSelectTheDayTheyReach) {
    struct Case {
        int year, month, day; // month from 1
        guint key;
        int wantYear, wantMonth, wantDay;
    } const cases[] = {
        {2024, 3, 7, GDK_KEY_Right, 2024, 3, 8},      {2024, 3, 1, GDK_KEY_Left, 2024, 2, 29},
        {2024, 12, 31, GDK_KEY_Right, 2025, 1, 1},    {2024, 3, 7, GDK_KEY_Down, 2024, 3, 14},
        {2025, 1, 3, GDK_KEY_Up, 2024, 12, 27},       {2024, 1, 31, GDK_KEY_Page_Down, 2024, 2, 29},
        {2025, 1, 15, GDK_KEY_Page_Up, 2024, 12, 15},
    };
    Gtk::Window window;
    DatePicker picker("DatePicker1");
    window.add(picker);
    // The picker is shown explicitly because it starts hidden; focus and key presses need it on
    // screen.
    picker.set_visible(true);
    window.show();
    for (const Case& c : cases) {
        // Case months count from 1 and the calendar's from 0, hence the minus one.
        picker.select_month(c.month - 1, c.year);
        picker.select_day(c.day);
        picker.grab_focus();
        PressKey(window, c.key);
        RunPending();
        auto date = picker.SelectedDate();
        ASSERT_TRUE(date);
        EXPECT_EQ((std::vector<int>{date->Year, date->Month, date->Day}),
                  (std::vector<int>{c.wantYear, c.wantMonth, c.wantDay}))
            << c.year << "-" << c.month << "-" << c.day << " key " << c.key;
    }
}

} // namespace
