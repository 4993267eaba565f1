#include "components/DatePicker.h"

#include "platform/windows/ActivationKey.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/date.h>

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

bool DatePicker::on_key_press_event(GdkEventKey* event) {
    // With modifiers the calendar's own keys stay: Ctrl and the arrows turn months and years.
    if (HasModifier(event))
        return Gtk::Calendar::on_key_press_event(event);
    const bool rtl = get_direction() == Gtk::TEXT_DIR_RTL;
    switch (event->keyval) {
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        MoveSelection(rtl ? 1 : -1, 0);
        return true;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        MoveSelection(rtl ? -1 : 1, 0);
        return true;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        MoveSelection(-7, 0);
        return true;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        MoveSelection(7, 0);
        return true;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        MoveSelection(0, -1);
        return true;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        MoveSelection(0, 1);
        return true;
    default:
        return Gtk::Calendar::on_key_press_event(event);
    }
}

void DatePicker::MoveSelection(int days, int months) {
    guint year = 0, month = 0, day = 0;
    get_date(year, month, day);
    // A month shown without a marked day starts from its first. A month away keeps the day of
    // the month where the month has it, else takes its last day.
    Glib::Date date(static_cast<Glib::Date::Day>(day ? day : 1),
                    static_cast<Glib::Date::Month>(month + 1), static_cast<Glib::Date::Year>(year));
    date.add_months(months).add_days(days);
    select_month(date.get_month() - 1, date.get_year());
    select_day(date.get_day());
}
