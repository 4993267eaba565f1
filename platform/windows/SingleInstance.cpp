#include "platform/windows/SingleInstance.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gio/gio.h>
#include <gtkmm/window.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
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

// A folder named for the user in the temporary folder, made private (0700) when missing; -1 when
// the name is taken by anything the user cannot trust: a symbolic link (another user could aim it
// at a place of theirs), something not a folder, another user's folder, or a folder others may
// write in (where another user could have left a file of the lock's name).
int OpenPrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    // Checked on what was opened, not on the name, which another user could change in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Where no lock can be had on the folder itself (it cannot be opened for reading): a lock file
// named after the folder's application id in the user's runtime folder, in the cache folder and in
// a private folder of the user's in the temporary folder, so that copies without a session bus
// still keep each other out. Each place that can hold it gets it: two starts in different
// settings (one from the desktop, one after `su`) meet in the places they share.
Lock LockBeside(const std::string& id, const std::string& idStem) {
    std::vector<int> places;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::vector<std::string> shared{g_get_user_cache_dir()};
    if (runtime && runtime[0] == '/')
        shared.insert(shared.begin(), runtime);
    for (const std::string& folder : shared) {
        g_mkdir_with_parents(folder.c_str(), 0700);
        places.push_back(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    places.push_back(OpenPrivateFolder(std::string(g_get_tmp_dir()) + "/" + idStem + "-" +
                                       std::to_string(::geteuid())));

    const std::string name = id + ".lock";
    std::vector<int> taken;
    Lock lock = Lock::Unavailable;
    for (int place : places) {
        if (place < 0)
            continue;
        if (lock != Lock::HeldByOther) {
            const int fd =
                ::openat(place, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            const Lock here = LockOpened(fd);
            if (here == Lock::Taken)
                taken.push_back(fd);
            if (here != Lock::Unavailable)
                lock = here;
        }
        ::close(place);
    }
    // A copy that closes lets go of what it took on the way.
    if (lock == Lock::HeldByOther)
        for (int fd : taken)
            ::close(fd);
    return lock;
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
        lock = LockBeside(id, idStem);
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
    // The first copy, or one that nothing could lock for: it answers later starts.
    if (application) {
        WindowToFront() = std::move(windowToFront);
        g_signal_connect(application, "activate", G_CALLBACK(&OnActivate), nullptr);
        // Kept for the whole run; it answers from the default main context.
    }
    return lock == Lock::Taken ? Outcome::First : Outcome::Unguarded;
}
