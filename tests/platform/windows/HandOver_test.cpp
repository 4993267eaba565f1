#include "platform/windows/HandOver.h"

#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

using std::chrono::milliseconds;

// Work that the event loop finishes after a while (a print job being copied out), and work that
// never finishes (a printer that does not answer).
TEST(HandOverTest, TheRunWaitsForWorkThatFinishesAndAbandonsWorkThatDoesNot) {
    int abandoned = 0;
    auto finishing = std::make_unique<HandOver>([&abandoned] { ++abandoned; });
    Glib::signal_timeout().connect_once([&finishing] { finishing.reset(); }, 100);
    EXPECT_TRUE(HandOver::FinishAll(milliseconds(20000)));
    EXPECT_EQ(finishing, nullptr);
    EXPECT_EQ(abandoned, 0);
    EXPECT_FALSE(HandOver::AnyPending());

    auto stuck = std::make_unique<HandOver>([&abandoned] { ++abandoned; });
    EXPECT_FALSE(HandOver::FinishAll(milliseconds(200)));
    EXPECT_EQ(abandoned, 1);
    EXPECT_FALSE(HandOver::AnyPending());
    stuck.reset(); // ending late, after it was abandoned, is harmless
    EXPECT_TRUE(HandOver::FinishAll(milliseconds(0)));
}

TEST(HandOverTest, AbandoningAllTakesBackWhatEachBegan) {
    std::vector<int> abandoned;
    HandOver first([&abandoned] { abandoned.push_back(1); });
    HandOver second([&abandoned] { abandoned.push_back(2); });
    HandOver::AbandonAll();
    EXPECT_EQ(abandoned, (std::vector<int>{1, 2}));
    EXPECT_FALSE(HandOver::AnyPending());
}

} // namespace
