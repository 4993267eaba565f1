#pragma once

#include <memory>
#include <string>
#include <vector>

// One row of a multi-column list: its cell texts in column order and the object it stands for.
struct ListRow {
    std::vector<std::string> Cells;
    std::shared_ptr<void> Tag;
};
