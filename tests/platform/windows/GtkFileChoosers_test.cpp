#include "platform/windows/GtkDialogs.h"
#include "support/GtkTest.h"
#include "support/TempFolder.h"

#include <functional>
#include <glibmm/main.h>
#include <gtkmm/filechooserdialog.h>

namespace {

class GtkFileChoosersTest : public GtkTest {
protected:
    GtkFileChoosersTest() {
        sqlite.DisplayName = "Data/SQLite";
        sqlite.Extensions = ".sqlite";
        WriteFileBytes(folder.Child("Notes.sqlite"), "");
    }
    ~GtkFileChoosersTest() override { answering.disconnect(); }

    // Runs `answer` on the file chooser while it is up, as a user would. The chooser holds back
    // an answer until it has read its folder, so the answer is given again until it is taken.
    void WhileShown(std::function<void(Gtk::FileChooserDialog&)> answer) {
        answering.disconnect();
        answering = Glib::signal_timeout().connect(
            [answer] {
                for (Gtk::Window* window : Gtk::Window::list_toplevels())
                    if (auto* chooser = dynamic_cast<Gtk::FileChooserDialog*>(window))
                        if (chooser->get_mapped())
                            answer(*chooser);
                return true;
            },
            50);
    }

    TempFolder folder;
    FileTypeInfo sqlite;
    GtkDialogs dialogs;
    sigc::connection answering;
};

} // namespace

TEST_F(GtkFileChoosersTest, SaveOffersTheSuggestedNameInTheFolderFilteredByTheType) {
    std::string shownName;
    std::string filterName;
    WhileShown([&](Gtk::FileChooserDialog& chooser) {
        if (shownName.empty()) {
            shownName = chooser.get_current_name();
            filterName = chooser.get_filter() ? chooser.get_filter()->get_name() : "";
        }
        chooser.set_current_name("Backup.sqlite");
        chooser.response(Gtk::RESPONSE_ACCEPT);
    });
    const auto chosen = dialogs.ChooseSaveFile(folder.Location(), "Notes.sqlite", sqlite);
    EXPECT_EQ(shownName, "Notes.sqlite");
    EXPECT_EQ(filterName, "Data/SQLite (*.sqlite)");
    ASSERT_TRUE(chosen); // only the name was typed: the folder is the one given
    EXPECT_EQ(chosen->NativePath(), folder.Child("Backup.sqlite").NativePath());
}

TEST_F(GtkFileChoosersTest, OpenAnswersTheChosenFileAndCancelAnswersNothing) {
    WhileShown([&](Gtk::FileChooserDialog& chooser) {
        chooser.select_filename(folder.Child("Notes.sqlite").NativePath());
        chooser.response(Gtk::RESPONSE_ACCEPT);
    });
    const auto chosen = dialogs.ChooseOpenFile(folder.Location(), "Notes.sqlite", sqlite);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->NativePath(), folder.Child("Notes.sqlite").NativePath());

    WhileShown([](Gtk::FileChooserDialog& chooser) { chooser.response(Gtk::RESPONSE_CANCEL); });
    EXPECT_FALSE(dialogs.ChooseOpenFile(folder.Location(), "Notes.sqlite", sqlite));
}
