#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>

// The steps every whole-file replacement takes: the new file is made under a hidden name beside
// the file it replaces, gets that file's access, and is renamed over it once it is on disk.
// Each caller picks its own mark for the hidden names, so that what an interrupted write left
// behind can be told apart by whoever clears it.
class FileReplacement {
public:
    // The file a rename must replace: `path` itself, or, when it is a symbolic link, the file it
    // names (through as many links as the system follows; it may not exist yet), so that the
    // link stays a link.
    static std::string Target(const std::string& path);

    // How many letters or digits end a hidden name.
    static constexpr std::size_t RandomLength = 6;

    // A hidden name beside `target`: "." + its name + `mark` + RandomLength letters or digits.
    static std::string RandomName(const std::string& target, const std::string& mark);

    // Makes a new file under a RandomName, exclusively (a taken name is drawn again, up to a
    // hundred times), with `flags` and `mode` less the user's umask. Answers its descriptor and
    // sets `path`; -1 with errno set (and `path` the last name tried) when it cannot.
    static int CreateBeside(const std::string& target, const std::string& mark, int flags,
                            mode_t mode, std::string& path);

    // The access bits of `path` when it is a plain file: what its replacement should carry over.
    static std::optional<mode_t> AccessOf(const std::string& path);

    // Renames `written` (already on disk) over `target`, then puts the new name on disk with its
    // folder; a folder that cannot be synced is no reason to call the written file lost. False
    // with errno set when the rename fails.
    static bool RenameOver(const std::string& written, const std::string& target);
};
