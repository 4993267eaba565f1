#pragma once

#include "platform/system/FileLocation.h"

#include <optional>
#include <string>
#include <vector>

// The files set aside beside a note database: "<file>.unreadable-<date>-<time>", moved there by a
// load that could not read it, and "<file>.unsaved-<date>-<time>", a run's notes while the file
// was kept from it (the marks: NoteStore::UnreadableMark, NoteStore::UnsavedMark).
class FilesAside {
public:
    // A name beside `path` that nothing holds yet: "<file><mark><date>-<time>", with "-2",
    // "-3"... after it when a file of that second is there already.
    static std::string FreeName(const std::string& path, const char* mark);
    // The files of one kind set aside beside this one, oldest first.
    static std::vector<std::string> All(const FileLocation& file, const char* mark);
    // The newest file set aside beside this one, of either kind; nothing when there is none.
    static std::optional<std::string> Newest(const FileLocation& file);
};
