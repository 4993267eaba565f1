#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The shared-strings part (xl/sharedStrings.xml): every text cell refers to its text by number,
// and equal texts share one entry.
class SheetWriterSharedStrings {
public:
    // The number of the text, given one on first use; counts one more reference.
    std::uint32_t Index(const std::string& text);
    bool Empty() const { return texts_.empty(); }

    std::string Xml() const;

private:
    std::unordered_map<std::string, std::uint32_t> numbers_;
    std::vector<const std::string*> texts_; // keys of numbers_, in order of first use
    std::uint64_t references_ = 0;
};
