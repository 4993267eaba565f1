#include "components/DatePicker.h"

#include <algorithm>
#include <gdk/gdkkeysyms.h>
#include <glib.h>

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
    if (event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK))
        return Gtk::Calendar::on_key_press_event(event);
    const bool rtl = get_direction() == Gtk::TEXT_DIR_RTL;
    switch (event->keyval) {
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        MoveSelection(rtl ? 1 : -1);
        return true;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        MoveSelection(rtl ? -1 : 1);
        return true;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        MoveSelection(-7);
        return true;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        MoveSelection(7);
        return true;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        MoveSelectionByMonths(-1);
        return true;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        MoveSelectionByMonths(1);
        return true;
    default:
        return Gtk::Calendar::on_key_press_event(event);
    }
}

void DatePicker::MoveSelection(int days) {
    guint year = 0, month = 0, day = 0;
    get_date(year, month, day);
    // A month shown without a marked day starts from its first.
    GDate* date = g_date_new_dmy(static_cast<GDateDay>(day ? day : 1),
                                 static_cast<GDateMonth>(month + 1), static_cast<GDateYear>(year));
    if (days >= 0)
        g_date_add_days(date, static_cast<guint>(days));
    else
        g_date_subtract_days(date, static_cast<guint>(-days));
    select_month(g_date_get_month(date) - 1, g_date_get_year(date));
    select_day(g_date_get_day(date));
    g_date_free(date);
}

void DatePicker::MoveSelectionByMonths(int months) {
    guint year = 0, month = 0, day = 0;
    get_date(year, month, day);
    GDate* date =
        g_date_new_dmy(1, static_cast<GDateMonth>(month + 1), static_cast<GDateYear>(year));
    if (months >= 0)
        g_date_add_months(date, static_cast<guint>(months));
    else
        g_date_subtract_months(date, static_cast<guint>(-months));
    // The same day of the month where the month has it, else its last day.
    const guint last = g_date_get_days_in_month(g_date_get_month(date), g_date_get_year(date));
    select_month(g_date_get_month(date) - 1, g_date_get_year(date));
    select_day(day ? std::min<guint>(day, last) : 1);
    g_date_free(date);
}
