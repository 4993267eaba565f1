/*
 * Finds the user's data folder, desktop folder and program file from environment variables, the
 * password database, user-dirs.dirs and /proc. The home folder comes from $HOME, or else from the
 * account's entry. The data folder is created on every call. The desktop lookup falls back step by
 * step, so it always answers a path.
 */
#include "platform/system/Locations.h"

#include "platform/system/Text.h"
#include "platform/system/TextReader.h"

#include <cstdlib>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string EnvironmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::optional<std::string> HomeFolder() {
    std::string home = EnvironmentText("HOME");
    if (!home.empty())
        return home;
    // The account's password entry is used only when HOME is unset or empty.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return std::string(entry->pw_dir);
    return std::nullopt;
}

// Like `mkdir -p`, quietly: whoever then uses the folder reports what went wrong.
void MakeFolders(const std::string& path, mode_t mode) {
    // Starting at 1 skips the leading "/". Each prefix is made in turn, so "/a/b" tries "/a" and
    // then "/a/b", and failures such as an existing folder are ignored.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), mode);
        if (slash == std::string::npos)
            break;
    }
}

// The XDG_DESKTOP_DIR line of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/Desktop" or an absolute path.
std::optional<std::string> ConfiguredDesktop(const std::string& home) {
    std::string config = EnvironmentText("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, the same way a relative XDG_DATA_HOME is.
    if (config.empty() || config[0] != '/')
        config = home + "/.config";
    const FileLocation file = FileLocation(config).Child("user-dirs.dirs");
    if (!file.Exists())
        return std::nullopt;
    try {
        TextReader reader = OpenTextReader(file);
        while (!reader.AtEnd()) {
            const std::string line = TrimText(reader.ReadLine());
            const std::string key = "XDG_DESKTOP_DIR=";
            if (line.compare(0, key.size(), key) != 0)
                continue;
            std::string value = line.substr(key.size());
            // For example, XDG_DESKTOP_DIR="$HOME/Desktop" with home "/home/u" gives
            // "/home/u/Desktop".
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (value.compare(0, 5, "$HOME") == 0)
                value = home + value.substr(5);
            // The first matching line decides, and a value that is not absolute gives no answer.
            if (value.empty() || value[0] != '/')
                return std::nullopt;
            return value;
        }
    } catch (const std::exception&) {
        // An unreadable user-dirs.dirs only means we fall back to the usual folder.
    }
    return std::nullopt;
}

} // namespace

std::optional<FileLocation> AppDataFolder() {
    std::string data = EnvironmentText("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is treated as unset.
    if (data.empty() || data[0] != '/') {
        const auto home = HomeFolder();
        if (!home)
            return std::nullopt;
        data = *home + "/.local/share";
    }
    MakeFolders(data, 0700);
    return FileLocation(data);
}

FileLocation UserDesktopFolder() {
    // Without a home folder, "/" stands in, so the lookup below still ends at "/Desktop" or "/".
    const std::string home = HomeFolder().value_or("/");
    if (const auto configured = ConfiguredDesktop(home)) {
        const FileLocation desktop(*configured);
        if (desktop.IsFolder())
            return desktop;
    }
    const FileLocation desktop = FileLocation(home).Child("Desktop");
    return desktop.IsFolder() ? desktop : FileLocation(home);
}

FileLocation ExecutableLocation() {
    char path[PATH_MAX];
    // readlink does not add a terminating null, so the returned length builds the string. A
    // failure answers ".".
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return FileLocation(".");
    return FileLocation(std::string(path, static_cast<std::size_t>(length)));
}
