/*
 * Checks the flat button's drawing, pressing, accessibility and key bindings. The fixture hosts
 * one 85 by 30 button in an offscreen window, gives it four distinct state colours and counts its
 * pressed signal. PixelAt paints the button onto a white image and reads one pixel back. Click
 * sends a synthetic press and release straight to the widget.
 */
#include "components/FlatButton.h"
#include "platform/windows/Style.h"
#include "support/GtkTest.h"

#include <cairomm/surface.h>
#include <gtkmm/offscreenwindow.h>

namespace {

class FlatButtonTest : public GtkTest {
protected:
    void SetUp() override {
        button = std::make_unique<FlatButton>("Remove");
        host = std::make_unique<Gtk::OffscreenWindow>();
        host->add(*button);
        host->show_all();
        // Fixes the button's area at 85 by 30, the size PixelAt paints it at.
        button->size_allocate(Gtk::Allocation(0, 0, 85, 30));
        FlatButtonColours colours;
        colours.Normal = {255, 150, 150};
        colours.Disabled = {255, 128, 128};
        colours.Pressed = {255, 140, 140};
        // The hover colour is far from the others, so any use of it would show in the face colour.
        colours.Hover = {10, 10, 10};
        button->SetColours(colours);
        button->signal_pressed().connect([this] { ++presses; });
    }

    // The colour of one pixel of the button as drawn at 85 by 30.
    Colour PixelAt(int x, int y) {
        // In RGB24 each pixel is a 32-bit word with red in bits 16 to 23, green in 8 to 15 and
        // blue in 0 to 7. The white fill makes any pixel the button leaves unpainted read as 255,
        // 255, 255.
        auto image = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, 85, 30);
        auto cr = Cairo::Context::create(image);
        cr->set_source_rgb(1, 1, 1);
        cr->paint();
        button->Paint(cr, 85, 30);
        image->flush();
        auto* pixel =
            reinterpret_cast<const uint32_t*>(image->get_data() + y * image->get_stride()) + x;
        return {static_cast<int>((*pixel >> 16) & 0xff), static_cast<int>((*pixel >> 8) & 0xff),
                static_cast<int>(*pixel & 0xff)};
    }

    void Click(double x, double y, bool releaseInside = true) {
        GdkEventButton press{};
        press.type = GDK_BUTTON_PRESS;
        press.button = 1;
        press.x = x;
        press.y = y;
        press.window = button->get_window()->gobj();
        button->event(reinterpret_cast<GdkEvent*>(&press));
        GdkEventButton release = press;
        release.type = GDK_BUTTON_RELEASE;
        if (!releaseInside)
            release.x = 200;
        button->event(reinterpret_cast<GdkEvent*>(&release));
    }

    std::unique_ptr<Gtk::OffscreenWindow> host;
    std::unique_ptr<FlatButton> button;
    int presses = 0;
};

TEST_F(FlatButtonTest, FaceShowsTheStateColourWithRoundedCorners) {
    // The point 4, 15 lies inside the face at mid-height, while 0, 0 lies under the rounded
    // corner.
    EXPECT_EQ(PixelAt(4, 15), (Colour{255, 150, 150}));
    EXPECT_EQ(PixelAt(0, 0), (Colour{255, 255, 255})) << "the corner arc leaves the corner bare";
    button->SetEnabled(false);
    EXPECT_EQ(PixelAt(4, 15), (Colour{255, 128, 128}));
    button->SetEnabled(true);
    EXPECT_EQ(button->FaceColour(), (Colour{255, 150, 150}));
}

// Entering the pointer must not switch the face to the hover colour.
TEST_F(FlatButtonTest, PointerOverTheFaceChangesNothing) {
    GdkEventCrossing enter{};
    enter.type = GDK_ENTER_NOTIFY;
    button->event(reinterpret_cast<GdkEvent*>(&enter));
    EXPECT_EQ(button->FaceColour(), (Colour{255, 150, 150}));
}

// A press with no release yet shows the pressed colour.
TEST_F(FlatButtonTest, PressedWhileHeldDown) {
    GdkEventButton press{};
    press.type = GDK_BUTTON_PRESS;
    press.button = 1;
    press.window = button->get_window()->gobj();
    button->event(reinterpret_cast<GdkEvent*>(&press));
    EXPECT_EQ(button->FaceColour(), (Colour{255, 140, 140}));
}

// Only the first of the four attempts counts, as a full click inside on an enabled button. A
// release outside does not count, and neither a click nor a direct Press on a disabled button
// raises the signal.
TEST_F(FlatButtonTest, PressedEventOnlyForACompletedClickOnAnEnabledButton) {
    Click(10, 10);
    EXPECT_EQ(presses, 1);
    Click(10, 10, false);
    EXPECT_EQ(presses, 1) << "released outside the face";
    button->SetEnabled(false);
    Click(10, 10);
    button->Press();
    EXPECT_EQ(presses, 1);
}

TEST_F(FlatButtonTest, NeverTakesFocusAndIsNamedByItsCaption) {
    EXPECT_FALSE(button->get_can_focus());
    EXPECT_EQ(Style::AccessibleName(*button), "Remove");
    button->SetCaption("Delete");
    EXPECT_EQ(Style::AccessibleName(*button), "Delete");
    EXPECT_EQ(button->CornerArc(), 30);
}

// The accessible object must be a push button with exactly one action, click. Doing it raises
// pressed through the main loop, hence the wait, without moving focus, and action index 1 is
// refused. Once the button is disabled the action fails, and a short wait confirms that no late
// press arrives.
TEST_F(FlatButtonTest, AssistiveTechnologiesPressItByItsClickActionUnlessDisabled) {
    AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(button->gobj()));
    ASSERT_TRUE(ATK_IS_ACTION(accessible));
    AtkAction* action = ATK_ACTION(accessible);
    EXPECT_EQ(atk_object_get_role(accessible), ATK_ROLE_PUSH_BUTTON);
    ASSERT_EQ(atk_action_get_n_actions(action), 1);
    EXPECT_STREQ(atk_action_get_name(action, 0), "click");

    EXPECT_TRUE(atk_action_do_action(action, 0));
    EXPECT_TRUE(WaitUntil([this] { return presses == 1; }));
    EXPECT_FALSE(button->has_focus());
    EXPECT_FALSE(atk_action_do_action(action, 1));

    button->SetEnabled(false);
    EXPECT_FALSE(atk_action_do_action(action, 0));
    WaitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(presses, 1);
}

TEST_F(FlatButtonTest, CaptionIsBlackAndGreyWhenDisabled) {
    // Scans every pixel for the one with the lowest channel sum, starting from white.
    auto darkest = [this] {
        Colour dark{255, 255, 255};
        for (int x = 0; x < 85; ++x)
            for (int y = 0; y < 30; ++y) {
                Colour c = PixelAt(x, y);
                if (c.Red + c.Green + c.Blue < dark.Red + dark.Green + dark.Blue)
                    dark = c;
            }
        return dark;
    };
    EXPECT_EQ(darkest(), (Colour{0, 0, 0}));
    button->SetEnabled(false);
    EXPECT_EQ(darkest(), (Colour{140, 140, 140}));
}

TEST_F(FlatButtonTest, ACaptionTooWideIsDrawnSmallerButWholeAndOneThatFitsKeepsItsSize) {
    // The first and last pixel column holding the caption's ink, the button drawn that wide.
    auto inkColumns = [this](const std::string& caption, int width) {
        button->SetCaption(caption);
        auto image = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, width, 30);
        auto cr = Cairo::Context::create(image);
        cr->set_source_rgb(1, 1, 1);
        cr->paint();
        button->Paint(cr, width, 30);
        image->flush();
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < 30; ++y) {
                const uint32_t pixel = reinterpret_cast<const uint32_t*>(
                    image->get_data() + y * image->get_stride())[x];
                // A channel sum under 200 counts as ink, which excludes every face colour set in
                // the fixture: the lowest of them, the disabled colour, sums to 511.
                if ((pixel >> 16 & 0xff) + (pixel >> 8 & 0xff) + (pixel & 0xff) < 200) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
        return std::make_pair(first, last);
    };
    // Both long captions must leave a margin at each edge and still span over 40 columns. A
    // caption that fits must span the same width at 85 and at 400 pixels wide, so it was not
    // scaled.
    for (const char* caption : {"Select Calendar Date", "Completion Date"}) {
        const auto [first, last] = inkColumns(caption, 85);
        EXPECT_GT(first, 0) << caption;
        EXPECT_LT(last, 84) << caption;
        EXPECT_GT(last - first, 40) << caption << " is still readable";
    }
    const auto narrow = inkColumns("Remove", 85);
    const auto wide = inkColumns("Remove", 400);
    EXPECT_EQ(narrow.second - narrow.first, wide.second - wide.first);
}

GdkEventKey KeyEvent(guint keyval, guint state) {
    GdkEventKey event{};
    event.type = GDK_KEY_PRESS;
    event.keyval = keyval;
    // Lock keys held down change nothing.
    event.state = state | GDK_MOD2_MASK | GDK_LOCK_MASK;
    return event;
}

// KeyBinding reports the first key of the list. A match needs exactly the listed modifiers, lock
// keys aside, and letter case is ignored. An unknown key name throws invalid_argument and keeps
// the earlier list.
TEST_F(FlatButtonTest, KeysMatchWithTheirModifiersOnlyAndTheFirstIsAnnounced) {
    EXPECT_EQ(button->KeyBinding(), "");
    button->SetKeys({"<Control>s", "<Control>Return"});
    EXPECT_EQ(button->KeyBinding(), "<Control>s");
    const struct {
        guint keyval, state;
        bool matches;
    } cases[] = {
        {GDK_KEY_s, GDK_CONTROL_MASK, true},
        {GDK_KEY_S, GDK_CONTROL_MASK, true}, // Caps Lock on
        {GDK_KEY_Return, GDK_CONTROL_MASK, true},
        {GDK_KEY_s, 0, false},
        {GDK_KEY_s, GDK_CONTROL_MASK | GDK_MOD1_MASK, false},
        {GDK_KEY_Return, 0, false},
    };
    for (const auto& c : cases) {
        GdkEventKey event = KeyEvent(c.keyval, c.state);
        EXPECT_EQ(button->IsKey(&event), c.matches) << c.keyval << " " << c.state;
    }
    EXPECT_THROW(button->SetKeys({"<Control>nothing-such"}), std::invalid_argument);
    EXPECT_EQ(button->KeyBinding(), "<Control>s") << "a refused list changes nothing";
}

} // namespace
