#include "platform/windows/SegmentedControl.h"
#include "support/GtkFixture.h"

#include <string>
#include <vector>

namespace {

class SegmentedControlTest : public GtkFixture {
protected:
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
    control.SetSegmentSelected(4, true);
    EXPECT_EQ(Selection(), "00001");
    control.SetSegmentSelected(2, true);
    EXPECT_EQ(Selection(), "00100");
    Press(2);
    EXPECT_EQ(Selection(), "00100");
}

} // namespace
