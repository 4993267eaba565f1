#include "support/PrivateDisplay.h"
#include "support/RunningProgram.h"
#include "support/TempFolder.h"
#include "support/X11Client.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// The program draws with cairo alone: with its main window on screen it has loaded no OpenGL
// driver (with a software renderer that is some 50 MB resident for nothing).
TEST(PlatformTest, TheRunningProgramHasLoadedNoGlDriver) {
    PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "no display of the test's own";
    display.MakeDefault();
    TempFolder data;
    RunningProgram::MakeDataFolder(data.Location());
    RunningProgram program(data.Location());
    X11Client x11;
    ASSERT_NE(program.WaitForWindow(x11, "Brevant Varozora"), 0ul);

    std::ifstream maps("/proc/" + std::to_string(program.Pid()) + "/maps");
    ASSERT_TRUE(maps.is_open());
    int libraries = 0;
    for (std::string line; std::getline(maps, line);) {
        libraries += line.find("libgtk-3") != std::string::npos;
        EXPECT_EQ(line.find("_dri.so"), std::string::npos) << line;
        EXPECT_EQ(line.find("libGLX"), std::string::npos) << line;
    }
    EXPECT_GT(libraries, 0) << "the maps were read";
    ::kill(program.Pid(), SIGTERM);
    EXPECT_TRUE(program.EndsWithZero());
}

} // namespace
