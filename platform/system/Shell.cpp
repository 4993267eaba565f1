#include "platform/system/Shell.h"

#include <glibmm/spawn.h>

namespace {

// Spawned directly, never through /bin/sh. GLib forks twice when it is not asked to keep the
// child, so the started program is never left behind as a zombie of ours.
class ProcessShell : public Shell {
public:
    void Run(const std::vector<std::string>& arguments) override {
        if (arguments.empty())
            return;
        try {
            Glib::spawn_async("", arguments, Glib::SPAWN_SEARCH_PATH);
        } catch (const Glib::Error&) {
            // A missing viewer leaves the written file as it is; nothing more to do.
        }
    }
};

std::unique_ptr<Shell>& Installed() {
    static std::unique_ptr<Shell> shell = std::make_unique<ProcessShell>();
    return shell;
}

} // namespace

Shell& Shell::Current() {
    return *Installed();
}

std::unique_ptr<Shell> Shell::Install(std::unique_ptr<Shell> shell) {
    std::swap(Installed(), shell);
    return shell;
}

void RunShellCommand(const std::vector<std::string>& arguments) {
    Shell::Current().Run(arguments);
}
