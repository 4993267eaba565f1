#include "support/ScreenReader.h"

#include <atspi/atspi.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kBusConfig = "/usr/share/defaults/at-spi2/accessibility.conf";
const char* const kRegistries[] = {"/usr/libexec/at-spi2-registryd",
                                   "/usr/lib/at-spi2-core/at-spi2-registryd"};

// Starts a helper process that ends with the test; with `output`, its standard output is the
// read end of a pipe given back there.
pid_t StartHelper(const std::vector<const char*>& words, int* output) {
    int pipeEnds[2] = {-1, -1};
    if (output && pipe(pipeEnds) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (output)
            dup2(pipeEnds[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (const char* word : words)
            argv.push_back(const_cast<char*>(word));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (output) {
        close(pipeEnds[1]);
        *output = pipeEnds[0];
    }
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

std::string Take(gchar* text) {
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// Shows `visit` the accessible and everything below it, depth first.
void Walk(AtspiAccessible* accessible, const std::function<void(AtspiAccessible*)>& visit,
          int depth = 0) {
    visit(accessible);
    if (depth > 30)
        return;
    const gint count = atspi_accessible_get_child_count(accessible, nullptr);
    for (gint i = 0; i < count; ++i)
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(accessible, i, nullptr)) {
            Walk(child, visit, depth + 1);
            g_object_unref(child);
        }
}

} // namespace

ScreenReader::ScreenReader() {
    int address = -1;
    bus_ = StartHelper(
        {"/usr/bin/dbus-daemon", "--config-file", kBusConfig, "--nofork", "--print-address"},
        &address);
    std::string line;
    char c;
    while (bus_ > 0 && read(address, &c, 1) == 1 && c != '\n')
        line += c;
    if (address >= 0)
        close(address);
    if (line.empty())
        return;
    setenv("AT_SPI_BUS_ADDRESS", line.c_str(), 1);
    // The programs must bring their bridge to the bus.
    unsetenv("NO_AT_BRIDGE");
    unsetenv("GTK_A11Y");
    for (const char* registry : kRegistries)
        if (access(registry, X_OK) == 0) {
            registry_ = StartHelper({registry}, nullptr);
            break;
        }
    started_ = registry_ > 0 && atspi_init() >= 0;
}

ScreenReader::~ScreenReader() {
    Stop(registry_);
    Stop(bus_);
}

std::vector<std::string> ScreenReader::AlertTexts(pid_t pid) {
    std::vector<std::string> texts;
    if (!started_)
        return texts;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    const gint apps = atspi_accessible_get_child_count(desktop, nullptr);
    for (gint i = 0; i < apps; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (!app)
            continue;
        if (atspi_accessible_get_process_id(app, nullptr) == guint(pid)) {
            const gint windows = atspi_accessible_get_child_count(app, nullptr);
            for (gint w = 0; w < windows; ++w) {
                AtspiAccessible* window = atspi_accessible_get_child_at_index(app, w, nullptr);
                if (!window)
                    continue;
                AtspiStateSet* states = atspi_accessible_get_state_set(window);
                if (atspi_accessible_get_role(window, nullptr) == ATSPI_ROLE_ALERT &&
                    atspi_state_set_contains(states, ATSPI_STATE_SHOWING))
                    Walk(window, [&](AtspiAccessible* accessible) {
                        if (atspi_accessible_get_role(accessible, nullptr) == ATSPI_ROLE_LABEL) {
                            std::string name = Take(atspi_accessible_get_name(accessible, nullptr));
                            if (!name.empty())
                                texts.push_back(name);
                        }
                    });
                g_object_unref(states);
                g_object_unref(window);
            }
        }
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return texts;
}
