/*
 * Replaces the program's file dialogs with a scripted version for tests. Install hands the object
 * to Dialogs and gives the test a reference to it. Each save or open request is recorded with its
 * folder, suggested name and filter name, and is answered from FileAnswers in queue order.
 */
#include "support/ScriptedDialogs.h"

ScriptedDialogs& ScriptedDialogs::Install() {
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The reference is taken before the move, because `dialogs` is empty once it has been moved
    // away.
    ScriptedDialogs& installed = *dialogs;
    Dialogs::Install(std::move(dialogs));
    return installed;
}

namespace {

std::optional<FileLocation> NextAnswer(std::deque<std::optional<FileLocation>>& answers) {
    // Once the queue is used up, every further request answers nothing, the same as a queued empty
    // answer.
    if (answers.empty())
        return std::nullopt;
    std::optional<FileLocation> answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace

std::optional<FileLocation> ScriptedDialogs::ChooseSaveFile(const FileLocation& initialFolder,
                                                            const std::string& suggestedName,
                                                            const FileTypeInfo& filter) {
    // The leading flag is true for a save request and false for an open request.
    FileRequests.push_back({true, initialFolder.NativePath(), suggestedName, filter.DisplayName});
    return NextAnswer(FileAnswers);
}

std::optional<FileLocation> ScriptedDialogs::ChooseOpenFile(const FileLocation& initialFolder,
                                                            const std::string& suggestedName,
                                                            const FileTypeInfo& filter) {
    FileRequests.push_back({false, initialFolder.NativePath(), suggestedName, filter.DisplayName});
    return NextAnswer(FileAnswers);
}
