#include "platform/list/ListBox.h"
#include "platform/system/Text.h"
#include "platform/windows/Style.h"
#include "support/GtkTest.h"

#include <functional>
#include <gdk/gdkkeysyms.h>
#include <gdkmm/pixbuf.h>
#include <gtkmm/offscreenwindow.h>
#include <map>
#include <tuple>
#include <vector>

namespace {

class ListBoxTest : public GtkTest {
protected:
    void SetUp() override {
        list = Gtk::manage(new ListBox());
        list->SetHeadings({"Pri", "Title", "Cat"}); // each narrower than its column
        list->SetColumnWidths("65,*,90.6");
        list->SetFontSize(14);
        window.add(*list);
        list->set_size_request(400, 300);
        list->show();
        window.show();
        list->signal_selection_changed().connect(
            [this] { selections.push_back(list->SelectedIndex()); });
    }

    // Rows added by their tags are std::string objects holding their titles.
    void UseTitleObjects() {
        list->SetCellReader([](const void* tag, int column, std::string&) -> std::string_view {
            if (column == 1)
                return *static_cast<const std::string*>(tag);
            return column == 0 ? "1" : "Idea";
        });
    }

    void Fill(int rows) {
        list->RemoveAllRows();
        for (int row = 0; row < rows; ++row) {
            list->AddRow({std::to_string(row), "Title " + std::to_string(row), "Idea"});
            list->SetRowTag(list->LastAddedIndex(), std::make_shared<int>(row));
        }
    }

    // What the screen shows of the list, once it has been drawn.
    Glib::RefPtr<Gdk::Pixbuf> Picture() {
        list->SyncView();
        EXPECT_TRUE(WaitUntil([this] { return list->get_allocated_width() == 400; }));
        WaitUntil([] { return false; }, std::chrono::milliseconds(100));
        int x, y;
        list->View().translate_coordinates(window, 0, 0, x, y);
        return Gdk::Pixbuf::create_subpixbuf(window.get_pixbuf(), x, y,
                                             list->View().get_allocated_width(),
                                             list->View().get_allocated_height());
    }

    // A pixel of the picture, in the view's coordinates.
    static Colour PixelAt(const Glib::RefPtr<Gdk::Pixbuf>& image, int x, int y) {
        const guint8* pixel =
            image->get_pixels() + y * image->get_rowstride() + x * image->get_n_channels();
        return {pixel[0], pixel[1], pixel[2]};
    }

    // The rectangle of a cell in the view's own coordinates (below the header).
    Gdk::Rectangle CellArea(int row, int column) {
        Gdk::Rectangle area;
        Gtk::TreeModel::Path path;
        path.push_back(row);
        list->View().get_background_area(path, *list->View().get_column(column), area);
        int x, y;
        list->View().convert_bin_window_to_widget_coords(area.get_x(), area.get_y(), x, y);
        return Gdk::Rectangle(x, y, area.get_width(), area.get_height());
    }

    // Drawn off screen, so that no other window on the display can cover it.
    Gtk::OffscreenWindow window;
    ListBox* list = nullptr;
    std::vector<int> selections;
};

TEST_F(ListBoxTest, RowsKeepTheirTextsAndTags) {
    Fill(3);
    EXPECT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->LastAddedIndex(), 2);
    EXPECT_EQ(list->CellText(1, 1), "Title 1");
    EXPECT_EQ(*std::static_pointer_cast<int>(list->RowTag(2)), 2);
    list->AddRow({"only one"});
    EXPECT_EQ(list->CellText(3, 0), "only one");
    EXPECT_EQ(list->CellText(3, 2), "");
    list->RemoveAllRows();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(list->LastAddedIndex(), -1);
}

TEST_F(ListBoxTest, ColumnWidthsKeepFractionsAndTheStarTakesTheRest) {
    EXPECT_EQ(list->ColumnWidths(), "65,*,90.6");
    EXPECT_DOUBLE_EQ(list->ColumnWidthSetting(2), 90.6);
    EXPECT_EQ(list->ColumnWidthSetting(1), -1);
    ASSERT_TRUE(WaitUntil([this] { return list->ColumnPixelWidth(1) > 1; }));
    int star = list->ColumnPixelWidth(1);
    EXPECT_EQ(list->ColumnPixelWidth(0), 65);
    EXPECT_EQ(list->ColumnPixelWidth(2), 91);
    EXPECT_EQ(list->ColumnPixelWidth(0) + star + list->ColumnPixelWidth(2),
              list->View().get_allocated_width());

    list->set_size_request(500, 300);
    ASSERT_TRUE(WaitUntil([&] { return list->ColumnPixelWidth(1) == star + 100; }));
    EXPECT_EQ(list->ColumnPixelWidth(0), 65);
}

TEST_F(ListBoxTest, SelectionIsSingleMayBeEmptyAndIsReported) {
    Fill(3);
    EXPECT_EQ(list->SelectedIndex(), -1);
    list->SetSelectedIndex(1);
    EXPECT_EQ(list->SelectedIndex(), 1);
    list->SetSelectedIndex(2);
    list->SetSelectedIndex(-1);
    EXPECT_EQ(list->SelectedIndex(), -1);
    list->SetSelectedIndex(0);
    Fill(2); // a refill leaves no row selected and says so
    EXPECT_EQ(list->SelectedIndex(), -1);
    EXPECT_EQ(selections, (std::vector<int>{1, 2, -1, 0, -1}));
}

// The row of the view's cursor, -1 when it has none.
int CursorRow(Gtk::TreeView& view) {
    Gtk::TreeModel::Path path;
    Gtk::TreeViewColumn* column = nullptr;
    view.get_cursor(path, column);
    return path.empty() ? -1 : path[0];
}

// With no row selected the keys act on no unseen cursor: the first key selects the row it lands
// on, counted from the first, and Return or Space act on nothing. Whatever a key does, the cursor
// is on the selected row, or on none when none is.
TEST_F(ListBoxTest, KeysWithNoRowSelectedStartFromTheFirstAndActOnNothingUnseen) {
    // Keys come to a window on the display, not to one drawn off screen.
    Gtk::Window window;
    window.set_default_size(400, 300);
    list->reference();
    this->window.remove();
    window.add(*list);
    list->unreference();
    window.show();
    // A page is as long as the view is high.
    ASSERT_TRUE(WaitUntil([&] { return list->View().get_allocated_height() > 100; }));
    int presses = 0;
    list->signal_double_pressed().connect([&] { ++presses; });
    // Two ways to be without a selection: the list had the focus before its rows came, as at
    // start-up; and a refill after a row was selected, which leaves the cursor behind.
    auto focusedBeforeRows = [this] {
        list->RemoveAllRows();
        list->SyncView();
        list->View().grab_focus();
        Fill(3);
        list->SyncView();
    };
    auto refilledAfterSelection = [this] {
        Fill(3);
        list->View().grab_focus();
        list->SetSelectedIndex(2);
        Fill(3);
        list->SyncView();
    };
    const struct {
        std::vector<guint> keys;
        int selected;
    } cases[] = {{{GDK_KEY_Down}, 0},
                 {{GDK_KEY_Down, GDK_KEY_Down}, 1},
                 {{GDK_KEY_Up}, 0},
                 {{GDK_KEY_Home}, 0},
                 {{GDK_KEY_Page_Up}, 0},
                 {{GDK_KEY_End}, 2},
                 {{GDK_KEY_End, GDK_KEY_Up}, 1},
                 {{GDK_KEY_Page_Down}, 2},
                 {{GDK_KEY_Return}, -1},
                 {{GDK_KEY_KP_Enter}, -1},
                 {{GDK_KEY_space}, -1}};
    for (const auto& [name, start] : {std::pair<const char*, std::function<void()>>(
                                          "focused before the rows came", focusedBeforeRows),
                                      {"refilled after a selection", refilledAfterSelection}}) {
        SCOPED_TRACE(name);
        for (const auto& c : cases) {
            std::string keys;
            for (guint key : c.keys)
                keys += std::string(gdk_keyval_name(key)) + " ";
            SCOPED_TRACE(keys);
            start();
            // Drawn, as the rows are on screen before a person presses a key.
            WaitUntil([] { return false; }, std::chrono::milliseconds(50));
            ASSERT_EQ(list->SelectedIndex(), -1);
            presses = 0;
            for (guint key : c.keys)
                PressKey(window, key);
            EXPECT_EQ(list->SelectedIndex(), c.selected);
            EXPECT_EQ(CursorRow(list->View()), c.selected);
            EXPECT_EQ(presses, 0) << "a row was opened that was not shown selected";
        }
    }

    // A selection made by the program or moved with Ctrl takes the cursor along.
    list->SetSelectedIndex(1);
    PressKey(window, GDK_KEY_Down);
    EXPECT_EQ(list->SelectedIndex(), 2);
    list->SetSelectedIndex(0);
    PressKey(window, GDK_KEY_Down, GDK_CONTROL_MASK);
    EXPECT_EQ(list->SelectedIndex(), 1);
    EXPECT_EQ(CursorRow(list->View()), 1);
    PressKey(window, GDK_KEY_Return);
    EXPECT_EQ(presses, 1);
    list->SetSelectedIndex(-1);
    EXPECT_EQ(CursorRow(list->View()), -1);
}

TEST_F(ListBoxTest, ActivatingARowIsADoublePress) {
    Fill(2);
    list->SyncView();
    int presses = 0;
    list->signal_double_pressed().connect([&] { ++presses; });
    Gtk::TreeModel::Path path;
    path.push_back(1);
    list->View().row_activated(path, *list->View().get_column(0));
    EXPECT_EQ(presses, 1);
}

TEST_F(ListBoxTest, CellBackgroundsArePaintedBeforeTheirText) {
    Fill(4);
    std::vector<std::tuple<int, int>> painted;
    list->signal_paint_cell_background().connect([&](DrawingSurface& surface, int row, int column) {
        painted.emplace_back(row, column);
        if (row % 2 == 0) {
            surface.SetDrawingColour({202, 255, 202});
            surface.FillArea(0, 0, surface.Width(), surface.Height());
        }
        return false;
    });
    auto image = Picture();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_NE(std::find(painted.begin(), painted.end(), std::make_tuple(row, column)),
                      painted.end())
                << row << "," << column;

    Gdk::Rectangle even = CellArea(0, 1), odd = CellArea(1, 1);
    int right = even.get_x() + even.get_width() - 3;
    EXPECT_EQ(PixelAt(image, right, even.get_y() + even.get_height() / 2), (Colour{202, 255, 202}));
    EXPECT_NE(PixelAt(image, right, odd.get_y() + odd.get_height() / 2), (Colour{202, 255, 202}));
    bool textOnGreen = false;
    for (int x = even.get_x(); x < even.get_x() + 60; ++x)
        for (int y = even.get_y(); y < even.get_y() + even.get_height(); ++y) {
            Colour c = PixelAt(image, x, y);
            textOnGreen |= c.Red + c.Green + c.Blue < 200;
        }
    EXPECT_TRUE(textOnGreen) << "the text is drawn over the painted background";
}

TEST_F(ListBoxTest, HeadingsArePaintedBeforeTheirText) {
    std::vector<int> columns;
    list->signal_paint_header_content().connect([&](DrawingSurface& surface, int column) {
        columns.push_back(column);
        surface.SetBold(true);
        surface.SetDrawingColour({224, 224, 224});
        surface.FillArea(0, 0, surface.Width(), surface.Height());
        return false;
    });
    auto image = Picture();
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    EXPECT_EQ(columns, (std::vector<int>{0, 1, 2}));

    Gtk::Widget* header = list->View().get_column(1)->get_widget();
    Gtk::Allocation at = header->get_allocation();
    int hx, hy;
    header->translate_coordinates(list->View(), 0, 0, hx, hy);
    EXPECT_EQ(PixelAt(image, hx + at.get_width() - 3, hy + at.get_height() / 2),
              (Colour{224, 224, 224}));
    bool text = false;
    for (int x = hx; x < hx + 60; ++x)
        for (int y = hy; y < hy + at.get_height(); ++y) {
            Colour c = PixelAt(image, x, y);
            text |= c.Red + c.Green + c.Blue < 200;
        }
    EXPECT_TRUE(text);
}

TEST_F(ListBoxTest, ViewShowsTheRowsAddedWhileDetached) {
    Fill(1000);
    ASSERT_TRUE(WaitUntil([this] {
        auto model = list->View().get_model();
        return model && model->children().size() == 1000;
    }));
    list->AddRow({"late", "row", ""});
    EXPECT_EQ(list->View().get_model()->children().size(), 1001u);
}

// What a refill tells the view: the row signals of its model, as "+index", "-index", "~index".
struct RowEvents {
    explicit RowEvents(Gtk::TreeView& view) {
        auto model = view.get_model();
        connections.push_back(model->signal_row_inserted().connect(
            [this](const Gtk::TreeModel::Path& path, const Gtk::TreeModel::iterator&) {
                events.push_back("+" + std::to_string(path[0]));
            }));
        connections.push_back(
            model->signal_row_deleted().connect([this](const Gtk::TreeModel::Path& path) {
                events.push_back("-" + std::to_string(path[0]));
            }));
        connections.push_back(model->signal_row_changed().connect(
            [this](const Gtk::TreeModel::Path& path, const Gtk::TreeModel::iterator&) {
                events.push_back("~" + std::to_string(path[0]));
            }));
    }
    ~RowEvents() {
        for (auto& connection : connections)
            connection.disconnect();
    }
    std::vector<std::string> events;
    std::vector<sigc::connection> connections;
};

// The titles the view's model gives, row by row.
std::vector<std::string> ModelTitles(Gtk::TreeView& view) {
    std::vector<std::string> titles;
    for (const auto& row : view.get_model()->children()) {
        Glib::ustring title;
        row.get_value(1, title);
        titles.push_back(title);
    }
    return titles;
}

TEST_F(ListBoxTest, ARefillTellsTheViewOnlyTheRowsThatDiffer) {
    const std::vector<std::string> five{"a", "b", "c", "d", "e"};
    struct Case {
        const char* what;
        std::vector<std::string> titles;
        std::vector<std::string> events;
    } cases[] = {
        {"added at the end", {"a", "b", "c", "d", "e", "f"}, {"+5"}},
        {"removed in the middle", {"a", "b", "d", "e"}, {"-2"}},
        {"removed first", {"b", "c", "d", "e"}, {"-0"}},
        {"changed", {"a", "b", "c", "D", "e"}, {"~3"}},
        {"nothing changed", five, {}},
        {"all changed, one more",
         {"v", "w", "x", "y", "z", "!"},
         {"~0", "~1", "~2", "~3", "~4", "+5"}},
        {"emptied", {}, {"-0", "-0", "-0", "-0", "-0"}},
    };
    // Rows given their texts, and rows of objects that hold their texts (new objects each time:
    // what counts is what the rows read).
    UseTitleObjects();
    for (const bool tagged : {false, true}) {
        for (const Case& c : cases) {
            auto refill = [this, tagged](const std::vector<std::string>& titles) {
                list->RemoveAllRows();
                for (const std::string& title : titles) {
                    if (tagged)
                        list->AddTaggedRow(std::make_shared<std::string>(title));
                    else
                        list->AddRow({"1", title, "Idea"});
                }
                list->SyncView();
            };
            refill(five);
            RowEvents seen(list->View());
            refill(c.titles);
            EXPECT_EQ(seen.events, c.events) << c.what << (tagged ? ", tagged" : "");
            EXPECT_EQ(ModelTitles(list->View()), c.titles) << c.what;
        }
    }
}

TEST_F(ListBoxTest, AnObjectChangedInPlaceIsAChangedRowAtTheNextRefill) {
    UseTitleObjects();
    std::vector<std::shared_ptr<std::string>> objects;
    for (const char* title : {"a", "b", "c"})
        objects.push_back(std::make_shared<std::string>(title));
    auto refill = [&] {
        list->RemoveAllRows();
        for (const auto& object : objects)
            list->AddTaggedRow(object);
        list->SyncView();
    };
    refill();
    *objects[1] = "B, edited";
    RowEvents seen(list->View());
    refill();
    EXPECT_EQ(seen.events, std::vector<std::string>{"~1"});
    EXPECT_EQ(ModelTitles(list->View()), (std::vector<std::string>{"a", "B, edited", "c"}));
    EXPECT_EQ(list->RowTag(1), objects[1]) << "the row stands for the object itself";
    // A text the view cannot show is shown mended; the object keeps it as it was.
    *objects[2] = std::string("bad \xff\0byte", 10);
    refill();
    EXPECT_EQ(list->CellText(2, 1), ShowableText(*objects[2]));
    EXPECT_EQ(objects[2]->size(), 10u);
}

// A refill of the objects already shown (a note added, changed or removed among many): the rows
// kept read as before, stand for the very same objects, and only what differs reaches the view.
TEST_F(ListBoxTest, ARefillOfTheShownObjectsKeepsEveryRowRight) {
    UseTitleObjects();
    using Object = std::shared_ptr<std::string>;
    struct Case {
        const char* what;
        const char* order;  // the shown objects a to f by their letters; X, Y new ones
        const char* edited; // a shown object whose text changes before the refill, or ""
        std::vector<std::string> events;
    } cases[] = {
        {"one added at the end", "abcdefX", "", {"+6"}},
        {"first removed", "bcdef", "", {"-0"}},
        {"middle removed", "abdef", "", {"-2"}},
        {"last removed", "abcde", "", {"-5"}},
        {"one changed in place", "abcdef", "c", {"~2"}},
        {"first and last changed", "abcdef", "af", {"~0", "~1", "~2", "~3", "~4", "~5"}},
        {"one new in the middle", "abXcdef", "", {"+2"}},
        {"two removed apart", "acdf", "", {"~1", "~2", "-3", "-3"}},
        {"two swapped", "acbdef", "", {"~1", "~2"}},
        {"removed, then one added", "abdefX", "", {"~2", "~3", "~4", "~5"}},
        {"reversed", "fedcba", "", {"~0", "~1", "~2", "~3", "~4", "~5"}},
        {"all new", "XY", "", {"~0", "~1", "-2", "-2", "-2", "-2"}},
        {"emptied", "", "", {"-0", "-0", "-0", "-0", "-0", "-0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<char, Object> objects;
        for (const char letter : std::string("abcdefXY"))
            objects[letter] = std::make_shared<std::string>(std::string(1, letter));
        list->RemoveAllRows();
        for (const char letter : std::string("abcdef"))
            list->AddTaggedRow(objects[letter]);
        list->SyncView();

        for (const char* letter = c.edited; *letter; ++letter)
            *objects[*letter] += ", edited";
        RowEvents seen(list->View());
        list->RemoveAllRows();
        std::vector<std::string> titles;
        for (const char* letter = c.order; *letter; ++letter) {
            list->AddTaggedRow(objects[*letter]);
            titles.push_back(*objects[*letter]);
        }
        // Read before the view has them, then after.
        for (const bool taken : {false, true}) {
            if (taken)
                list->SyncView();
            ASSERT_EQ(list->RowCount(), static_cast<int>(titles.size()));
            for (int row = 0; row < list->RowCount(); ++row) {
                EXPECT_EQ(list->RowTag(row), objects[c.order[row]]) << "row " << row;
                EXPECT_EQ(list->CellText(row, 1), titles[row]) << "row " << row;
            }
        }
        EXPECT_EQ(seen.events, c.events);
        EXPECT_EQ(ModelTitles(list->View()), titles);
    }
}

TEST_F(ListBoxTest, ARowOfAShownObjectRetaggedOrJoinedByKeptRowsDuringARefillReadsRight) {
    UseTitleObjects();
    std::vector<std::shared_ptr<std::string>> objects;
    for (const char* title : {"a", "b", "c", "d"})
        objects.push_back(std::make_shared<std::string>(title));
    auto showAll = [&] {
        list->RemoveAllRows();
        for (const auto& object : objects)
            list->AddTaggedRow(object);
        list->SyncView();
    };

    showAll();
    list->RemoveAllRows();
    for (const auto& object : objects)
        list->AddTaggedRow(object);
    auto other = std::make_shared<std::string>("B, another");
    list->SetRowTag(1, other);
    EXPECT_EQ(list->CellText(1, 1), "B, another");
    list->SyncView();
    EXPECT_EQ(ModelTitles(list->View()), (std::vector<std::string>{"a", "B, another", "c", "d"}));
    EXPECT_EQ(list->RowTag(1), other);
    EXPECT_EQ(list->RowTag(2), objects[2]);

    showAll();
    list->RemoveAllRows();
    list->AddTaggedRow(objects[0]);
    list->AddRow({"2", "kept", "Task"});
    list->AddTaggedRow(objects[2]);
    list->AddTaggedRow(objects[3]);
    list->SyncView();
    EXPECT_EQ(ModelTitles(list->View()), (std::vector<std::string>{"a", "kept", "c", "d"}));
    EXPECT_EQ(list->CellText(1, 2), "Task");
    EXPECT_EQ(list->RowTag(3), objects[3]);
    // A list with kept rows refilled by objects again.
    showAll();
    EXPECT_EQ(ModelTitles(list->View()), (std::vector<std::string>{"a", "b", "c", "d"}));
}

// A byte moved from the end of one cell to the start of the next is a changed row, whatever the
// byte: texts from another tool may end on any of them.
TEST_F(ListBoxTest, TextMovedAcrossACellBorderIsAChangedRow) {
    // The object's title and category, apart at the "|".
    list->SetCellReader([](const void* tag, int column, std::string&) -> std::string_view {
        const std::string_view text = *static_cast<const std::string*>(tag);
        const std::size_t bar = text.find('|');
        return column == 1 ? text.substr(0, bar) : column == 2 ? text.substr(bar + 1) : "1";
    });
    for (const char* border : {"\xff", "\xfe", "\x01"}) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(border[0])));
        auto object = std::make_shared<std::string>(std::string("a") + border + "|b");
        list->RemoveAllRows();
        list->AddTaggedRow(object);
        list->SyncView();
        *object = std::string("a|") + border + "b";
        RowEvents seen(list->View());
        list->RemoveAllRows();
        list->AddTaggedRow(object);
        list->SyncView();
        EXPECT_EQ(seen.events, std::vector<std::string>{"~0"});
    }
}

TEST_F(ListBoxTest, RowsReadDuringARefillAreTheNewOnesUntilTheViewTakesThemUp) {
    Fill(3);
    list->SyncView();
    list->SetSelectedIndex(1);
    selections.clear();
    list->RemoveAllRows();
    list->AddRow({"9", "new", "Task"});
    list->SetRowTag(list->LastAddedIndex(), std::make_shared<int>(9));
    EXPECT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->CellText(0, 1), "new");
    EXPECT_EQ(*std::static_pointer_cast<int>(list->RowTag(0)), 9);
    EXPECT_EQ(list->SelectedIndex(), -1);
    EXPECT_EQ(selections, std::vector<int>{-1});
    // A row picked before the view has the refill was an old one: it does not stay selected.
    list->View().get_selection()->select(Gtk::TreeModel::Path("2"));
    list->SyncView();
    EXPECT_EQ(list->SelectedIndex(), -1);
    EXPECT_EQ(ModelTitles(list->View()), std::vector<std::string>{"new"});
}

TEST_F(ListBoxTest, ARefillOfManyDifferentRowsSwapsThemInAtOnce) {
    Fill(2);
    list->SyncView();
    RowEvents seen(list->View());
    Fill(5000);
    list->SyncView();
    EXPECT_TRUE(seen.events.empty());
    auto titles = ModelTitles(list->View());
    ASSERT_EQ(titles.size(), 5000u);
    EXPECT_EQ(titles[4999], "Title 4999");

    // As many rows, every one of them changed.
    RowEvents again(list->View());
    list->RemoveAllRows();
    for (int row = 0; row < 5000; ++row)
        list->AddRow({std::to_string(row), "Changed " + std::to_string(row), "Idea"});
    list->SyncView();
    EXPECT_TRUE(again.events.empty());
    EXPECT_EQ(ModelTitles(list->View())[4999], "Changed 4999");
}

// An accessibility bridge hears of every cell the view's accessible object announces.
TEST_F(ListBoxTest, AnAddedRowIsAnnouncedToAssistiveTechnologiesAloneNotTheWholeList) {
    Fill(3000);
    list->SyncView();
    AtkObject* table = gtk_widget_get_accessible(GTK_WIDGET(list->View().gobj()));
    int announced = 0;
    const gulong handler = g_signal_connect_swapped(
        table, "children-changed", G_CALLBACK(+[](int* count) { ++*count; }), &announced);
    Fill(3001);
    list->SyncView();
    g_signal_handler_disconnect(table, handler);
    EXPECT_GT(announced, 0);
    EXPECT_LE(announced, list->ColumnCount());
}

TEST_F(ListBoxTest, NamesReachAssistiveTechnologies) {
    list->set_name("NotesList");
    EXPECT_NE(Style::AccessibleName(list->View()), "NotesList");
    WaitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(Style::AccessibleName(*list->View().get_column(1)->get_widget()), "Title");
    EXPECT_EQ(Style::AccessibleName(*list->View().get_column(1)->get_button()), "Title");
}

} // namespace
