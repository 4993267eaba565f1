#pragma once

#include "platform/windows/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

// Dialogs answered by the test: messages are recorded instead of shown, and file choosers take
// their answers, in order, from FileAnswers (nothing there means the user cancels).
class ScriptedDialogs : public Dialogs {
public:
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    std::optional<FileLocation> ChooseSaveFile(const FileLocation& initialFolder,
                                               const std::string& suggestedName,
                                               const FileTypeInfo& filter) override;
    std::optional<FileLocation> ChooseOpenFile(const FileLocation& initialFolder,
                                               const std::string& suggestedName,
                                               const FileTypeInfo& filter) override;

    // What a file chooser was asked to show.
    struct FileRequest {
        bool Save;
        std::string InitialFolder;
        std::string SuggestedName;
        std::string FilterName;
    };

    std::vector<std::string> Messages;
    std::deque<std::optional<FileLocation>> FileAnswers;
    std::vector<FileRequest> FileRequests;

    // Installs a fresh set for the current test and gives it back; it stays installed for the
    // rest of the test's process.
    static ScriptedDialogs& Install();
};
