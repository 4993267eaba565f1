#pragma once

#include "platform/windows/Dialogs.h"

namespace Gtk {
class Window;
}

// The dialogs a person sees: GTK's message dialog, modal over the window in front.
class GtkDialogs : public Dialogs {
public:
    void ShowMessage(const std::string& text) override;
    std::optional<FileLocation> ChooseSaveFile(const FileLocation& initialFolder,
                                               const std::string& suggestedName,
                                               const FileTypeInfo& filter) override;
    std::optional<FileLocation> ChooseOpenFile(const FileLocation& initialFolder,
                                               const std::string& suggestedName,
                                               const FileTypeInfo& filter) override;

    // The window a dialog belongs over: the active window, else any visible one, else none.
    static Gtk::Window* FrontWindow();
};
