#include "components/DatePicker.h"
#include "support/GtkFixture.h"

#include <gtkmm/fixed.h>
#include <gtkmm/window.h>

namespace {

class DatePickerTest : public GtkFixture {};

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

    picker.select_day(0);
    EXPECT_FALSE(picker.SelectedDate());
}

TEST_F(DatePickerTest, RaisesDateChangedForDaysAndMonths) {
    DatePicker picker("DatePicker1");
    int raised = 0;
    picker.SignalDateChanged().connect([&] { ++raised; });
    picker.select_month(11, 1999);
    EXPECT_GE(raised, 1);
    raised = 0;
    picker.select_day(31);
    EXPECT_EQ(raised, 1);
}

} // namespace
