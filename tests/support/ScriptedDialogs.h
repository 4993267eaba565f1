#pragma once

#include "platform/Dialogs.h"

#include <string>
#include <vector>

// Dialogs answered by the test: messages are recorded instead of shown.
class ScriptedDialogs : public Dialogs {
public:
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }

    std::vector<std::string> Messages;

    // Installs a fresh set for the current test and gives it back; it stays installed for the
    // rest of the test's process.
    static ScriptedDialogs& Install();
};
