#pragma once

#include "components/sheetwriter/SheetWriterFormat.h"

#include <cstdint>
#include <string>
#include <vector>

// The styles part (xl/styles.xml): numbers the format values that cells use, in the order of
// first use, and writes the fonts, borders, number formats and cell formats they need.
class SheetWriterStyles {
public:
    SheetWriterStyles();

    // The cell format number (xf index) of these values, given one on first use; 0 is the
    // spreadsheet's default format.
    std::uint32_t XfIndex(const SheetWriterFormat::Values& values);
    // The same for a format's current values, remembered by their revision.
    std::uint32_t XfIndex(const SheetWriterFormat& format);
    std::size_t Count() const { return xfs_.size(); }

    std::string Xml() const;

private:
    struct Known {
        std::uint64_t Revision;
        std::uint32_t Index;
    };

    std::vector<SheetWriterFormat::Values> xfs_;
    std::vector<Known> known_;
};
