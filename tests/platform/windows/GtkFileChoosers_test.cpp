#include "platform/windows/GtkDialogs.h"
#include "support/GtkTest.h"
#include "support/RealInputTest.h"
#include "support/TempFolder.h"

#include <functional>
#include <glibmm/main.h>
#include <gtkmm/filechooserdialog.h>

namespace {

FileTypeInfo SqliteType() {
    FileTypeInfo type;
    type.DisplayName = "Data/SQLite";
    type.Extensions = ".sqlite";
    return type;
}

// The file chooser on screen, if any.
Gtk::FileChooserDialog* ShownChooser() {
    Gtk::FileChooserDialog* shown = nullptr;
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (auto* chooser = dynamic_cast<Gtk::FileChooserDialog*>(window))
            if (chooser->get_mapped())
                shown = chooser;
    return shown;
}

class GtkFileChoosersTest : public GtkTest {
protected:
    GtkFileChoosersTest() { WriteFileBytes(folder.Child("Notes.sqlite"), ""); }
    ~GtkFileChoosersTest() override { answering.disconnect(); }

    // Runs `answer` on the file chooser while it is up, as a user would. The chooser holds back
    // an answer until it has read its folder, so the answer is given again until it is taken.
    void WhileShown(std::function<void(Gtk::FileChooserDialog&)> answer) {
        answering.disconnect();
        answering = Glib::signal_timeout().connect(
            [answer] {
                if (Gtk::FileChooserDialog* chooser = ShownChooser())
                    answer(*chooser);
                return true;
            },
            50);
    }

    TempFolder folder;
    FileTypeInfo sqlite = SqliteType();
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

// The filter lists files by the type's extensions in any letter case, from the file's name alone.
TEST_F(GtkFileChoosersTest, FilterMatchesTheExtensionsInAnyLetterCase) {
    FileTypeInfo html;
    html.DisplayName = "text/html";
    html.Extensions = ".html;.htm";
    Glib::RefPtr<Gtk::FileFilter> filter;
    WhileShown([&](Gtk::FileChooserDialog& chooser) {
        filter = chooser.get_filter();
        chooser.response(Gtk::RESPONSE_CANCEL);
    });
    dialogs.ChooseSaveFile(folder.Location(), "Report.html", html);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->get_needed(), Gtk::FILE_FILTER_DISPLAY_NAME);
    const std::pair<const char*, bool> cases[] = {
        {"Report.html", true}, {"REPORT.HTM", true},    {"a.HtMl", true},
        {"Report.txt", false}, {"Report.html~", false}, {"html", false},
    };
    for (const auto& [name, listed] : cases) {
        GtkFileFilterInfo info{};
        info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
        info.display_name = name;
        EXPECT_EQ(gtk_file_filter_filter(filter->gobj(), &info) != FALSE, listed) << name;
    }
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

namespace {

// The choosers as a person uses them: keys typed into the real dialog.
class GtkFileChoosersInputTest : public RealInputTest {
protected:
    ~GtkFileChoosersInputTest() override { typing.disconnect(); }

    // Once the chooser is up, gives it the focus, types the text a key at a time with the
    // chooser at work between keys (it completes file names as they are typed) and presses
    // Return.
    void TypeWhenShown(const std::string& text) {
        typing = Glib::signal_timeout().connect(
            [this, text, at = std::size_t(0)]() mutable {
                Gtk::FileChooserDialog* shown = ShownChooser();
                if (!shown)
                    return true;
                if (at == 0) {
                    Focus(*shown);
                    input->Press("Ctrl+a");
                }
                if (at == text.size()) {
                    input->Press("Return");
                    return false;
                }
                input->Type(text.substr(at++, 1));
                return true;
            },
            20);
    }

    TempFolder folder;
    FileTypeInfo sqlite = SqliteType();
    GtkDialogs dialogs;
    sigc::connection typing;
};

} // namespace

// The location field offers the folder's files while a path is typed, asking the filter about
// each; a typed full path must answer that file, in the save and in the open chooser.
TEST_F(GtkFileChoosersInputTest, TypedFullPathIsTheAnswer) {
    const FileLocation backups = folder.Child("Backups");
    backups.CreateAsFolder();
    // Names that begin like the typed one, so the field has files to offer while typing.
    WriteFileBytes(backups.Child("Notes-2023.SQLITE"), "");
    WriteFileBytes(backups.Child("Notes.txt"), "");

    const std::string typed = backups.Child("Notes.sqlite").NativePath();
    TypeWhenShown(typed);
    auto chosen = dialogs.ChooseSaveFile(folder.Location(), "Notes.sqlite", sqlite);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->NativePath(), typed);

    const std::string existing = backups.Child("Notes-2023.SQLITE").NativePath();
    TypeWhenShown(existing);
    chosen = dialogs.ChooseOpenFile(folder.Location(), "Notes.sqlite", sqlite);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->NativePath(), existing);
}
