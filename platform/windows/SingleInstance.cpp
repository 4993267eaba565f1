#include "platform/windows/SingleInstance.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gio/gio.h>
#include <gtkmm/window.h>
#include <sys/file.h>
#include <unistd.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace {

std::function<Gtk::Window*()>& WindowToFront() {
    static auto* window = new std::function<Gtk::Window*()>();
    return *window;
}

void OnActivate(GApplication*, gpointer) {
    Gtk::Window* window = WindowToFront() ? WindowToFront()() : nullptr;
    if (!window)
        return;
    guint32 now = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
    // The start that asked is the user's latest action, later than any event this copy has
    // seen; with the time of the copy's own last event the X server would refuse the focus.
    if (GDK_IS_X11_WINDOW(window->get_window()->gobj()))
        now = gdk_x11_get_server_time(window->get_window()->gobj());
#endif
    window->present(now);
}

// The lock is the descriptor's: it lasts as long as the process, which never closes it.
enum class Lock { Taken, HeldByOther, Unavailable };

// Locks what `fd` has open (nothing when the opening failed, -1), keeping the descriptor only
// when the lock is taken.
Lock LockOpened(int fd) {
    if (fd < 0)
        return Lock::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Lock::Taken;
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Lock::HeldByOther : Lock::Unavailable;
}

Lock LockFolder(const std::string& folder) {
    return LockOpened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Where no lock can be had on the folder itself (it cannot be opened for reading): a lock file
// named after the folder's application id in the user's runtime folder, or in the cache folder
// where there is none, so that copies without a session bus still keep each other out.
Lock LockBeside(const std::string& id) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder =
        runtime && runtime[0] == '/' ? std::string(runtime) : std::string(g_get_user_cache_dir());
    g_mkdir_with_parents(folder.c_str(), 0700);
    const std::string path = folder + "/" + id + ".lock";
    return LockOpened(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
}

// Registers the application id on the session bus; null when that failed outright. Without a
// session bus GLib registers it all the same, as a copy no other start can reach.
GApplication* Register(const std::string& id) {
    GApplication* application = g_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
    if (!g_application_register(application, nullptr, nullptr)) {
        g_object_unref(application);
        return nullptr;
    }
    return application;
}

// Asks the copy that holds the id to bring its window to the front, and lets go of the id.
void ActivateOther(GApplication* application) {
    g_application_activate(application);
    if (GDBusConnection* bus = g_application_get_dbus_connection(application))
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_object_unref(application);
}

} // namespace

std::string SingleInstance::ApplicationId(const std::string& folder, const std::string& idStem) {
    char resolved[PATH_MAX];
    const std::string path = ::realpath(folder.c_str(), resolved) ? resolved : folder;
    // FNV-1a over the folder's path: a name part of letters and digits that does not start
    // with a digit, as application ids require.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char part[24];
    std::snprintf(part, sizeof part, "f%016llx", static_cast<unsigned long long>(hash));
    return idStem + "." + part;
}

SingleInstance::Outcome SingleInstance::Claim(const std::string& folder, const std::string& idStem,
                                              std::function<Gtk::Window*()> windowToFront) {
    const std::string id = ApplicationId(folder, idStem);
    Lock lock = LockFolder(folder);
    if (lock == Lock::Unavailable)
        lock = LockBeside(id);
    GApplication* application = Register(id);
    // Another copy answers for the folder. Also when the lock was free: the folder was deleted and
    // made anew while that copy ran, and its lock went with the old one.
    if (application && g_application_get_is_remote(application)) {
        ActivateOther(application);
        return Outcome::OtherBroughtToFront;
    }
    if (lock == Lock::HeldByOther) {
        if (application)
            g_object_unref(application);
        return Outcome::OtherRunning;
    }
    // The first copy (or one on a file system without locks): it answers later starts.
    if (application) {
        WindowToFront() = std::move(windowToFront);
        g_signal_connect(application, "activate", G_CALLBACK(&OnActivate), nullptr);
        // Kept for the whole run; it answers from the default main context.
    }
    return Outcome::First;
}
