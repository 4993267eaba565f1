#pragma once

#include "platform/system/Shell.h"

#include <string>
#include <vector>

// A shell that starts nothing and keeps each command it was given.
class ScriptedShell : public Shell {
public:
    void Run(const std::vector<std::string>& arguments) override { Commands.push_back(arguments); }

    std::vector<std::vector<std::string>> Commands;

    // Installs a fresh one for the current test and gives it back; it stays installed for the
    // rest of the test's process.
    static ScriptedShell& Install();
};
