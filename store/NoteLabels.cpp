#include "store/NoteLabels.h"

const std::array<const char*, 5> CategoryLabels = {"Idea", "Task", "Reminder", "Note", "Project"};
const std::array<const char*, 3> StageLabels = {"Waiting", "In Varozora", "Done"};

namespace {
template <std::size_t N>
std::string LabelOf(const std::array<const char*, N>& labels, std::int64_t code) {
    if (code < 0 || code >= static_cast<std::int64_t>(N))
        return "";
    return labels[static_cast<std::size_t>(code)];
}
} // namespace

std::string CategoryLabel(std::int64_t code) {
    return LabelOf(CategoryLabels, code);
}
std::string StageLabel(std::int64_t code) {
    return LabelOf(StageLabels, code);
}
