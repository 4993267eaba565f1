#pragma once

#include <gtkmm/calendar.h>
#include <optional>

// The month calendar the editor picks dates from. It starts hidden and stays hidden when its
// window shows all its children; its owner shows and hides it through the visible flag. It never
// jumps to a given date on its own: it keeps whatever the user last selected. From the keyboard
// the arrow keys select the day before or after (Left, Right) or a week away (Up, Down), and Page
// Up and Page Down a month away, so the day marked is always the one the keys have reached.
class DatePicker : public Gtk::Calendar {
public:
    struct Date {
        int Year;
        int Month; // 1 to 12
        int Day;   // 1 to 31
    };

    explicit DatePicker(const Glib::ustring& name);

    // The selected date, or none when no day is marked in the shown month.
    std::optional<Date> SelectedDate() const;

    // Raised when the user selects a day or moves to another month or year.
    sigc::signal<void>& SignalDateChanged() { return dateChanged_; }

protected:
    bool on_key_press_event(GdkEventKey* event) override;

private:
    // Selects the date that many months and days from the selected one.
    void MoveSelection(int days, int months);

    sigc::signal<void> dateChanged_;
};
