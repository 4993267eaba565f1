#include <gtest/gtest.h>

// GTK is started lazily by the fixtures that need a display, so tests of the store and the
// report writers run on a machine without one.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
