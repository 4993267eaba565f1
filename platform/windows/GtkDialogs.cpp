#include "platform/windows/GtkDialogs.h"

#include "platform/windows/EventLoop.h"
#include "platform/windows/Platform.h"
#include "platform/windows/SessionEnd.h"

#include <cstdio>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

namespace {

// Shows the dialog modally until it is answered, in a loop of the program's own, so that an
// application that quits meanwhile (the session ending) ends it too; that answers no response.
int RunModal(Gtk::Dialog& dialog) {
    int response = Gtk::RESPONSE_NONE;
    auto loop = Glib::MainLoop::create();
    auto answered = dialog.signal_response().connect([&response, loop](int id) {
        response = id;
        loop->quit();
    });
    // Hidden by someone else, it can no longer be answered.
    auto hidden = dialog.signal_unmap().connect([loop] { loop->quit(); });
    dialog.set_modal(true);
    dialog.show();
    EventLoop::Run(loop);
    answered.disconnect();
    hidden.disconnect();
    dialog.hide();
    return response;
}

// A file-name pattern that GTK's filter matches in any letter case: "*.pdf" gives
// "*.[pP][dD][fF]".
std::string AnyLetterCase(const std::string& pattern) {
    std::string result;
    for (char c : pattern) {
        if (g_ascii_isalpha(c))
            result += std::string("[") + g_ascii_tolower(c) + g_ascii_toupper(c) + "]";
        else
            result += c;
    }
    return result;
}

// GTK's file chooser, filtered by the type's extensions in any letter case.
std::optional<FileLocation> ChooseFile(Gtk::FileChooserAction action,
                                       const FileLocation& initialFolder,
                                       const std::string& suggestedName, const FileTypeInfo& type) {
    if (!PlatformReady())
        return std::nullopt;
    const bool saving = action == Gtk::FILE_CHOOSER_ACTION_SAVE;
    Gtk::FileChooserDialog dialog(saving ? "Save File" : "Open File", action);
    if (Gtk::Window* owner = GtkDialogs::FrontWindow())
        dialog.set_transient_for(*owner);
    dialog.set_modal(true);
    dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    dialog.add_button(saving ? "_Save" : "_Open", Gtk::RESPONSE_ACCEPT);
    dialog.set_default_response(Gtk::RESPONSE_ACCEPT);
    dialog.set_local_only(true);

    auto filter = Gtk::FileFilter::create();
    std::string patterns;
    for (const std::string& pattern : type.Patterns())
        patterns += (patterns.empty() ? "" : ", ") + pattern;
    filter->set_name(type.DisplayName + " (" + patterns + ")");
    // GTK's own pattern rule reads only the file's display name. A custom rule is no option:
    // gtkmm hands it every field of GTK's record, and the location field's completion leaves the
    // fields it was not asked for unset, so reading them crashed on a typed path.
    for (const std::string& pattern : type.Patterns())
        filter->add_pattern(AnyLetterCase(pattern));
    dialog.add_filter(filter);

    dialog.set_current_folder(initialFolder.NativePath());
    if (saving) {
        dialog.set_do_overwrite_confirmation(true);
        dialog.set_current_name(suggestedName);
    } else if (initialFolder.Child(suggestedName).Exists()) {
        dialog.select_filename(initialFolder.Child(suggestedName).NativePath());
    }

    if (RunModal(dialog) != Gtk::RESPONSE_ACCEPT)
        return std::nullopt;
    const std::string path = dialog.get_filename();
    if (path.empty())
        return std::nullopt;
    return FileLocation(path);
}

} // namespace

std::optional<FileLocation> GtkDialogs::ChooseSaveFile(const FileLocation& initialFolder,
                                                       const std::string& suggestedName,
                                                       const FileTypeInfo& filter) {
    return ChooseFile(Gtk::FILE_CHOOSER_ACTION_SAVE, initialFolder, suggestedName, filter);
}

std::optional<FileLocation> GtkDialogs::ChooseOpenFile(const FileLocation& initialFolder,
                                                       const std::string& suggestedName,
                                                       const FileTypeInfo& filter) {
    return ChooseFile(Gtk::FILE_CHOOSER_ACTION_OPEN, initialFolder, suggestedName, filter);
}

Gtk::Window* GtkDialogs::FrontWindow() {
    Gtk::Window* modal = nullptr;
    Gtk::Window* visible = nullptr;
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
        if (!window->get_visible() || window->get_type_hint() == Gdk::WINDOW_TYPE_HINT_TOOLTIP)
            continue;
        if (window->is_active())
            return window;
        if (!modal && window->get_modal())
            modal = window;
        if (!visible)
            visible = window;
    }
    return modal ? modal : visible;
}

void GtkDialogs::ShowMessage(const std::string& text) {
    if (!PlatformReady() || SessionEnd::Ending() || EventLoop::Quitting()) {
        // Without a display, once the session ends, or once the program quits, no one may be
        // there to answer a box: the text still reaches the user's terminal.
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    Gtk::MessageDialog dialog(text, false, Gtk::MESSAGE_INFO, Gtk::BUTTONS_OK, true);
    if (Gtk::Window* owner = FrontWindow())
        dialog.set_transient_for(*owner);
    dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    RunModal(dialog);
    // Ended by the session's end rather than read: the terminal keeps the text.
    if (SessionEnd::Ending() || EventLoop::Quitting())
        std::fprintf(stderr, "%s\n", text.c_str());
}
