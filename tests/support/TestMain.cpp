#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The tests open windows, start buses and programs, and read and write settings and recently
// used files; run straight from a developer's session, they would do so in the developer's home
// and on the developer's screen. So a test program run by hand starts itself again inside a world
// of its own (tools/test-world), as tools/test runs it. Listing the tests needs no world.
bool InsideTestWorld(int argc, char** argv) {
    if (const char* world = std::getenv("BREVANT_TEST_WORLD"); world && *world)
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

[[noreturn]] void RestartInsideTestWorld(int argc, char** argv) {
    const std::string script = BREVANT_SOURCE_DIR "/tools/test-world";
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0 && access(script.c_str(), X_OK) == 0) {
        self[length] = '\0';
        std::vector<char*> words{const_cast<char*>(script.c_str()), self};
        for (int i = 1; i < argc; ++i)
            words.push_back(argv[i]);
        words.push_back(nullptr);
        std::fflush(nullptr);
        execv(script.c_str(), words.data());
    }
    std::fprintf(stderr,
                 "%s: run the tests through tools/test, or tools/test-world %s, so they do not use "
                 "your home, settings and screen\n",
                 argv[0], argv[0]);
    std::exit(1);
}

} // namespace

// GTK is started lazily by the fixtures that need a display, so tests of the store and the
// report writers run on a machine without one.
int main(int argc, char** argv) {
    if (!InsideTestWorld(argc, argv))
        RestartInsideTestWorld(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
