#include "store/DateText.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Texts either side of the length kept in place, and bytes a date field may hold from another
// tool: a NUL inside, bytes that are not UTF-8.
const std::vector<std::string> Texts = {
    "",
    "03/07/2024",
    "14 bytes long!",
    "15 bytes long!!",
    std::string("03/07\0/2024", 11),
    std::string("2024-03-07 \xff\xfe and a long, long tail\0end", 40),
};

} // namespace

TEST(DateText, HoldsEveryTextByteForByteAcrossCopiesMovesAndReassignments) {
    for (const std::string& text : Texts) {
        SCOPED_TRACE(text);
        DateText date(text);
        EXPECT_EQ(std::string(date), text);
        EXPECT_EQ(date.size(), text.size());
        EXPECT_EQ(date.c_str()[date.size()], '\0');

        DateText copy(date);
        DateText moved(std::move(date));
        EXPECT_EQ(copy, text);
        EXPECT_EQ(moved, text);
        EXPECT_TRUE(date.empty()) << "a moved-from text is empty";

        // Every change of length, in place and on the heap either way, keeps the new text whole.
        for (const std::string& other : Texts) {
            DateText changed(text);
            changed = other;
            EXPECT_EQ(std::string_view(changed), other);
            DateText assigned(other);
            assigned = copy;
            EXPECT_EQ(assigned, text);
        }
        // A text given a piece of itself.
        DateText self(text);
        self = std::string_view(self).substr(self.size() / 2);
        EXPECT_EQ(self, text.substr(text.size() / 2));
        self = self;
        EXPECT_EQ(self, text.substr(text.size() / 2));
    }
}
