#pragma once

#include "platform/menus/MenuBar.h"

// The program's one menu bar: File, Edit (built but not shown) and Help. It holds no commands;
// the main window binds its actions to the entries by name.
class MainMenuBar : public MenuBar {
public:
    // The one bar, built whole on the first call. A build that fails stores nothing, so the next
    // call starts afresh.
    static MainMenuBar& Instance();

    void Constructor();
    void Untitled0(); // File menu
    void Untitled1(); // Edit menu
    void Untitled2(); // Help menu

private:
    MainMenuBar() = default;
};
