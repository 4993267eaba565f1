/*
 * Tests TextArea: a Tab key press puts no tab character into the text while ordinary keys type,
 * and SetText reports the change and keeps the text exactly as given, with the view carrying the
 * area's name. Keys go to the window through the fixture's PressKey, and pending events are run
 * before anything is checked.
 */
#include "platform/windows/TextArea.h"
#include "support/GtkFixture.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/window.h>

namespace {

class TextAreaTest : public GtkFixture {
protected:
    // Delivers a key press to the focused text view as the keyboard would.
    void Type(guint keyval) {
        PressKey(window, keyval);
        RunPending();
    }

    Gtk::Window window;
    TextArea area{"NoteDetailsArea"};
};

TEST_F(TextAreaTest, TabInsertsNoTabWhileOtherKeysType) {
    window.add(area);
    window.show_all();
    // Keys reach the view only once it holds the focus and the loop has processed the grab.
    area.View().grab_focus();
    RunPending();

    Type(GDK_KEY_a);
    Type(GDK_KEY_Tab);
    Type(GDK_KEY_b);
    EXPECT_EQ(area.Text().raw().find('\t'), std::string::npos);
    // Only the leading "a" is checked, since where the "b" lands depends on where the Tab leaves
    // the focus.
    EXPECT_EQ(area.Text().substr(0, 1), "a");
}

TEST_F(TextAreaTest, ReportsEveryChangeAndKeepsTextAsGiven) {
    int changes = 0;
    area.SignalTextChanged().connect([&] { ++changes; });
    const Glib::ustring text = "line one\nline \"two\" \xe2\x80\x99s";
    area.SetText(text);
    EXPECT_GE(changes, 1);
    EXPECT_EQ(area.Text(), text);
    EXPECT_EQ(area.View().get_name(), "NoteDetailsArea");
}

} // namespace
