#pragma once

#include <cstdint>
#include <string>

// What every report shows of one note, read from a result row of the report query by column
// name. A NULL column reads as 0 or as the empty text.
struct ReportRow {
    std::int64_t Priority = 0;
    std::int64_t Category = 0;
    std::string Title;
    std::string Details;
    std::int64_t Stage = 0;
    std::int64_t Varozora = 0;
    std::string EntryDate;
    std::string DueDate;
    std::string StartedDate;
    std::string CompletionDate;
};
