#pragma once

#include <gtest/gtest.h>

// Starts GTK on first use, so only the tests that need a display ask for one. It starts in the
// constructor, so widgets that a derived fixture holds as members are made after it.
class GtkFixture : public ::testing::Test {
protected:
    GtkFixture();

    // Handles every event that is waiting, as the main loop would between user actions.
    static void RunPending();
};
