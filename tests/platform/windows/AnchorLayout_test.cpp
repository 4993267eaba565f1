/*
 * Tests that AnchorLayout keeps each control's distance to its anchored edges as the space grows,
 * first by asking the layout directly and then through a real Window whose content is resized, and
 * that a window's controls are destroyed with it. Placement works from the rectangle given to Put
 * and the 400 by 300 size the layout was made at; giving no anchors acts as left and top.
 */
#include "platform/windows/AnchorLayout.h"
#include "platform/windows/Window.h"
#include "support/GtkTest.h"

#include <gtkmm/label.h>

namespace {

// One row of the placement table; expected is where the 100 by 40 control put at 20,30 ends up.
struct AnchorCase {
    const char* name;
    unsigned anchors;
    Gdk::Rectangle expected; // after growing the content by 100 wide and 50 high
};

// A 400 by 300 Window that makes the protected AddControl public so tests can place controls.
class AnchoredWindow : public Window {
public:
    AnchoredWindow() {
        WindowSettings settings;
        settings.Width = 400;
        settings.Height = 300;
        ApplySettings(settings);
    }
    using Window::AddControl;
};

class AnchorLayoutTest : public GtkTest {};

TEST_F(AnchorLayoutTest, ControlsKeepTheirDistanceToTheAnchoredEdges) {
    // With the space grown from 400 by 300 to 500 by 350, a right anchor keeps the 280 gap to the
    // right edge, so x goes from 20 to 120; left and right together keep both gaps, so the width
    // goes from 100 to 200; a bottom anchor keeps the 230 gap below, so y goes to 80, or the
    // height to 90 when the top is anchored as well.
    const AnchorCase cases[] = {
        {"left top", AnchorLeft | AnchorTop, {20, 30, 100, 40}},
        {"none acts as left top", 0, {20, 30, 100, 40}},
        {"right top moves right", AnchorRight | AnchorTop, {120, 30, 100, 40}},
        {"left right stretches", AnchorLeft | AnchorRight | AnchorTop, {20, 30, 200, 40}},
        {"left bottom moves down", AnchorLeft | AnchorBottom, {20, 80, 100, 40}},
        {"right bottom moves both ways", AnchorRight | AnchorBottom, {120, 80, 100, 40}},
        {"all four stretch",
         AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
         {20, 30, 200, 90}},
    };
    AnchorLayout layout(400, 300);
    for (const auto& c : cases) {
        Gtk::Label label(c.name);
        layout.Put(label, {20, 30, 100, 40}, c.anchors);
        Gdk::Rectangle at = layout.Placement(label, 500, 350);
        EXPECT_EQ(at.get_x(), c.expected.get_x()) << c.name;
        EXPECT_EQ(at.get_y(), c.expected.get_y()) << c.name;
        EXPECT_EQ(at.get_width(), c.expected.get_width()) << c.name;
        EXPECT_EQ(at.get_height(), c.expected.get_height()) << c.name;
        // Asking at the made size must give the rectangle back unchanged, so one placement does
        // not carry over into the next.
        EXPECT_EQ(layout.Placement(label, 400, 300), Gdk::Rectangle(20, 30, 100, 40)) << c.name;
        // Removed so that each case starts with a layout holding only its own label.
        layout.remove(label);
    }
}

TEST_F(AnchorLayoutTest, ResizingTheWindowMovesAndStretchesItsControls) {
    AnchoredWindow window;
    // A y of -2 shows a control may start outside the content; the check below confirms the offset
    // is kept as given.
    auto& stretched = window.AddControl<Gtk::Label>(
        "lblWide", {10, -2, 380, 250}, AnchorLeft | AnchorTop | AnchorRight | AnchorBottom, "wide");
    auto& moved = window.AddControl<Gtk::Label>("lblMoved", {300, 260, 90, 30},
                                                AnchorRight | AnchorBottom, "moved");
    auto& kept = window.AddControl<Gtk::Label>("lblKept", {10, 260, 90, 30},
                                               AnchorLeft | AnchorBottom, "kept");
    ShowWindow(window);
    // Allocations are read only once the window has been laid out at its made width.
    ASSERT_TRUE(WaitUntil([&] { return window.Content().get_allocated_width() == 400; }));
    auto before = [](Gtk::Widget& w) { return w.get_allocation(); };
    Gtk::Allocation wide0 = before(stretched), moved0 = before(moved), kept0 = before(kept);
    EXPECT_EQ(wide0.get_y() - window.Content().get_allocation().get_y(), -2);

    // Only the width grows, by 100: the stretched label widens by 100, the right-anchored one
    // moves right by 100 and the left-anchored one stays where it was.
    window.resize(window.get_allocated_width() + 100, window.get_allocated_height());
    ASSERT_TRUE(WaitUntil([&] { return window.Content().get_allocated_width() == 500; }));
    EXPECT_EQ(stretched.get_allocated_width(), wide0.get_width() + 100);
    EXPECT_EQ(moved.get_allocation().get_x(), moved0.get_x() + 100);
    EXPECT_EQ(kept.get_allocation().get_x(), kept0.get_x());
    EXPECT_EQ(kept.get_allocation().get_y(), kept0.get_y());
}

} // namespace

namespace {

// A window's controls go with it: none stays alive pointing at the freed layout as its parent,
// where an assistive technology that asks a control for its parent would read freed memory.
TEST_F(AnchorLayoutTest, ControlsGoWithTheirWindow) {
    // GObject sets the weak pointer to null when the label is finalized, so a null after the scope
    // shows the window destroyed it.
    gpointer label = nullptr;
    {
        AnchoredWindow window;
        label = window.AddControl<Gtk::Label>("lblGone", {10, 10, 90, 30}, AnchorLeft, "x").gobj();
        g_object_add_weak_pointer(G_OBJECT(label), &label);
    }
    EXPECT_EQ(label, nullptr);
}

} // namespace
