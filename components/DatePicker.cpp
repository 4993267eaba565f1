#include "components/DatePicker.h"

DatePicker::DatePicker(const Glib::ustring& name) {
    set_name(name);
    set_display_options(Gtk::CALENDAR_SHOW_HEADING | Gtk::CALENDAR_SHOW_DAY_NAMES);
    set_no_show_all(true);
    hide();
    signal_day_selected().connect([this] { dateChanged_.emit(); });
    signal_month_changed().connect([this] { dateChanged_.emit(); });
}

std::optional<DatePicker::Date> DatePicker::SelectedDate() const {
    guint year = 0, month = 0, day = 0;
    get_date(year, month, day);
    if (day == 0)
        return std::nullopt;
    // GTK counts months from 0.
    return Date{static_cast<int>(year), static_cast<int>(month) + 1, static_cast<int>(day)};
}
