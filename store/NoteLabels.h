#pragma once

#include <array>
#include <cstdint>
#include <string>

// The words for a note's category and stage codes, as the list and the reports show them. The
// index is the code.
extern const std::array<const char*, 5> CategoryLabels; // "Idea" ... "Project"
extern const std::array<const char*, 3> StageLabels;    // "Waiting", "In Varozora", "Done"

// The label of a code, or the empty text for a code outside the list (a database written
// elsewhere may hold any integer).
std::string CategoryLabel(std::int64_t code);
std::string StageLabel(std::int64_t code);
