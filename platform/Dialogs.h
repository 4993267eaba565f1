#pragma once

#include <memory>
#include <string>

// The program's modal questions and messages go through this seam, so tests can answer them
// without a person at the screen. File choosers join it as further members.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal message box with one text; returns once the user has dismissed it.
    virtual void ShowMessage(const std::string& text) = 0;

    // The dialogs in use: the GTK ones unless another set has been installed.
    static Dialogs& Current();

    // Replaces the dialogs in use and gives back the previous set.
    static std::unique_ptr<Dialogs> Install(std::unique_ptr<Dialogs> dialogs);
};

void ShowMessage(const std::string& text);
