#include "support/ScreenReader.h"

#include <atspi/atspi.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

const char* const kBusConfig = "/usr/share/defaults/at-spi2/accessibility.conf";
const char* const kRegistries[] = {"/usr/libexec/at-spi2-registryd",
                                   "/usr/lib/at-spi2-core/at-spi2-registryd"};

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

ScreenReader::ScreenReader()
    : bus_({"/usr/bin/dbus-daemon", "--config-file", kBusConfig, "--nofork",
            "--print-address={fd}"}) {
    if (bus_.ReadyLine().empty())
        return;
    setenv("AT_SPI_BUS_ADDRESS", bus_.ReadyLine().c_str(), 1);
    // The programs must bring their bridge to the bus.
    unsetenv("NO_AT_BRIDGE");
    unsetenv("GTK_A11Y");
    for (const char* registry : kRegistries)
        if (access(registry, X_OK) == 0) {
            registry_.emplace(std::vector<std::string>{registry});
            break;
        }
    started_ = registry_ && registry_->Started() && atspi_init() >= 0;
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
