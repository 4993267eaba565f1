/*
 * Keeps the one Dialogs set in a function-local static, which is created as GtkDialogs on first
 * use unless Install filled the slot earlier. The free functions forward to whichever set is
 * current.
 */
#include "platform/windows/Dialogs.h"

#include "platform/windows/GtkDialogs.h"

namespace {
std::unique_ptr<Dialogs>& Slot() {
    static std::unique_ptr<Dialogs> current;
    return current;
}
} // namespace

Dialogs& Dialogs::Current() {
    auto& slot = Slot();
    if (!slot)
        slot = std::make_unique<GtkDialogs>();
    return *slot;
}

std::unique_ptr<Dialogs> Dialogs::Install(std::unique_ptr<Dialogs> dialogs) {
    // This is empty if Current was never called, and the caller owns whatever is returned.
    auto previous = std::move(Slot());
    Slot() = std::move(dialogs);
    return previous;
}

void ShowMessage(const std::string& text) {
    Dialogs::Current().ShowMessage(text);
}

std::optional<FileLocation> ChooseSaveFile(const FileLocation& initialFolder,
                                           const std::string& suggestedName,
                                           const FileTypeInfo& filter) {
    return Dialogs::Current().ChooseSaveFile(initialFolder, suggestedName, filter);
}

std::optional<FileLocation> ChooseOpenFile(const FileLocation& initialFolder,
                                           const std::string& suggestedName,
                                           const FileTypeInfo& filter) {
    return Dialogs::Current().ChooseOpenFile(initialFolder, suggestedName, filter);
}
