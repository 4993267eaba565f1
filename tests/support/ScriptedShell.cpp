/*
 * Hands a new ScriptedShell to Shell::Install and returns it.
 */
#include "support/ScriptedShell.h"

#include <memory>

ScriptedShell& ScriptedShell::Install() {
    auto shell = std::make_unique<ScriptedShell>();
    ScriptedShell& installed = *shell;
    Shell::Install(std::move(shell));
    return installed;
}
