#pragma once

#include <memory>
#include <string>
#include <vector>

// Starting another program of the desktop (a viewer for a written report), behind a seam so
// tests can see what would be started without starting it.
class Shell {
public:
    virtual ~Shell() = default;

    // Starts the program arguments[0], looked up on PATH, with the rest as its arguments, and
    // returns at once without waiting for it. No shell reads the arguments, so a path holding
    // quotes, blanks, "$" or "`" reaches the program as it is. Whether the program could be
    // started, and what it did, is not reported.
    virtual void Run(const std::vector<std::string>& arguments) = 0;

    // The shell in use: the real one unless another has been installed.
    static Shell& Current();
    // Replaces the shell in use and gives back the previous one.
    static std::unique_ptr<Shell> Install(std::unique_ptr<Shell> shell);
};

// Runs one command, for instance RunShellCommand({"xdg-open", path}), through Shell::Current().
void RunShellCommand(const std::vector<std::string>& arguments);
