#pragma once

#include "platform/menus/MenuEntry.h"

// The platform's quit item: choosing it quits the application the way closing its windows does,
// so each window's closing event runs. No command of the program is bound to it.
class QuitMenuItem : public MenuEntry {
protected:
    void Activated() override;
};
