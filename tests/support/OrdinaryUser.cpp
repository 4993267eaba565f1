/*
 * Hands a file tree to "nobody" and drops the root process to that account, so file modes take
 * effect.
 */
#include "support/OrdinaryUser.h"

#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

bool BecomeOrdinaryUser(const FileLocation& owned) {
    if (::geteuid() != 0)
        return true;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return false;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const std::string root = owned.NativePath();
    // lchown changes links themselves, never the files they point to.
    if (::lchown(root.c_str(), uid, gid) != 0)
        return false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (::lchown(entry.path().c_str(), uid, gid) != 0)
            return false;
    // Groups are dropped before the user id, because a process that is no longer root cannot
    // change them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

std::optional<uid_t> OrdinaryUserId() {
    if (::geteuid() != 0)
        return ::geteuid();
    if (const passwd* nobody = ::getpwnam("nobody"))
        return nobody->pw_uid;
    return std::nullopt;
}
