#include "store/NoteList.h"

#include <algorithm>

bool NoteList::RemoveByIdentity(const Note* note) {
    const auto found = std::find_if(notes_.begin(), notes_.end(),
                                    [note](const NoteRef& entry) { return entry.get() == note; });
    if (found == notes_.end())
        return false;
    notes_.erase(found);
    return true;
}
