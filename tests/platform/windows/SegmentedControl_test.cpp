/*
 * Tests SegmentedControl as a group of radio buttons: a click, an arrow key or a mnemonic leaves
 * one segment selected and reports its index, while code may clear every segment through
 * SetSegmentSelected. The fixture adds five segments with only Task selected, and Selection spells
 * the state as a string of ones and zeros, one per segment, for comparison.
 */
#include "platform/windows/SegmentedControl.h"
#include "support/GtkFixture.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/window.h>
#include <string>
#include <vector>

namespace {

class SegmentedControlTest : public GtkFixture {
protected:
    // Only "Task" is added selected, so the starting pattern is 01000; SizeToFit runs once all
    // segments exist.
    void SetUp() override {
        for (const char* caption : {"Idea", "Task", "Reminder", "Note", "Project"})
            control.AddSegment(caption, 145, std::string(caption) == "Task");
        control.SizeToFit();
    }

    std::string Selection() const {
        std::string marks;
        for (int i = 0; i < control.SegmentCount(); ++i)
            marks += control.SegmentSelected(i) ? '1' : '0';
        return marks;
    }

    // Presses a segment the way a click does.
    void Press(int index) {
        // The segments are the control's children in the order they were added, each a
        // Gtk::Button, so an index picks its child directly.
        auto segments = control.get_children();
        static_cast<Gtk::Button*>(segments.at(static_cast<std::size_t>(index)))->clicked();
    }

    SegmentedControl control{"NoteCategory"};
};

TEST_F(SegmentedControlTest, PressingKeepsExactlyOneSegmentSelected) {
    EXPECT_EQ(control.SegmentCount(), 5);
    EXPECT_EQ(control.SegmentCaption(2), "Reminder");
    EXPECT_EQ(Selection(), "01000");

    std::vector<int> pressed;
    control.SignalSegmentPressed().connect([&](int index) { pressed.push_back(index); });
    // Pressing the segment that is already selected keeps it selected and still reports the press,
    // so 3 appears twice in pressed.
    struct Step {
        int press;
        const char* expected;
    } steps[] = {{3, "00010"}, {3, "00010"}, {0, "10000"}, {4, "00001"}};
    for (const auto& step : steps) {
        Press(step.press);
        EXPECT_EQ(Selection(), step.expected) << "after pressing " << step.press;
    }
    EXPECT_EQ(pressed, (std::vector<int>{3, 3, 0, 4}));
}

TEST_F(SegmentedControlTest, CodeCanClearEverySegmentAndThenSelectOne) {
    for (int i = 0; i < control.SegmentCount(); ++i)
        control.SetSegmentSelected(i, false);
    EXPECT_EQ(Selection(), "00000");
    // Selecting by code clears the previous selection: after 4 and then 2, only 2 stays set, and
    // pressing it again changes nothing.
    control.SetSegmentSelected(4, true);
    EXPECT_EQ(Selection(), "00001");
    control.SetSegmentSelected(2, true);
    EXPECT_EQ(Selection(), "00100");
    Press(2);
    EXPECT_EQ(Selection(), "00100");
}

// As in a group of radio buttons: the arrows select the next or previous segment and take the
// focus there, and stop at the ends; a label's mnemonic reaches the selected segment.
TEST_F(SegmentedControlTest, ArrowKeysSelectTheNeighbourAndAMnemonicFocusesTheSelection) {
    Gtk::Window window;
    // The control must be in a shown window for focus and key events to reach it.
    window.add(control);
    control.show();
    window.show();
    std::vector<int> pressed;
    control.SignalSegmentPressed().connect([&](int index) { pressed.push_back(index); });

    // The mnemonic must land on the selected segment, index 1, and not on the first.
    EXPECT_TRUE(control.mnemonic_activate(false));
    RunPending();
    auto segments = control.get_children();
    EXPECT_TRUE(segments.at(1)->is_focus());

    // Right and Down move forward, Left and Up back; a Right at the last segment changes nothing
    // and reports no press, so six keys give five entries in pressed.
    const struct {
        guint key;
        const char* selection;
    } steps[] = {{GDK_KEY_Right, "00100"}, {GDK_KEY_Down, "00010"}, {GDK_KEY_Right, "00001"},
                 {GDK_KEY_Right, "00001"}, {GDK_KEY_Left, "00010"}, {GDK_KEY_Up, "00100"}};
    for (const auto& step : steps) {
        PressKey(window, step.key);
        RunPending();
        EXPECT_EQ(Selection(), step.selection) << step.key;
    }
    EXPECT_EQ(pressed, (std::vector<int>{2, 3, 4, 3, 2}));
    EXPECT_TRUE(segments.at(2)->is_focus());
}

} // namespace
