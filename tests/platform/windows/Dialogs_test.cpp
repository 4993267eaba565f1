/*
 * Checks that ShowMessage hands each text, unchanged and in order, to the dialogs installed by
 * ScriptedDialogs::Install, which keeps them in Messages.
 */
#include "platform/windows/Dialogs.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

TEST(DialogsTest, MessagesGoToTheInstalledDialogs) {
    ScriptedDialogs& dialogs = ScriptedDialogs::Install();
    ShowMessage("Could not open database: unable to open database file");
    ShowMessage("Error saving notes: Permission denied (13)");
    EXPECT_EQ(dialogs.Messages,
              (std::vector<std::string>{"Could not open database: unable to open database file",
                                        "Error saving notes: Permission denied (13)"}));
}
