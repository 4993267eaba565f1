#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits.h>
#include <string>
#include <sys/wait.h>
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

// What a command printed (its output and errors together) and its wait status.
struct Captured {
    std::string Text;
    int Status = -1;
};

Captured Capture(const std::vector<std::string>& words) {
    Captured captured;
    int out[2];
    if (pipe(out) != 0)
        return captured;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (const std::string& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    char buffer[65536];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) != 0;)
        if (got > 0)
            captured.Text.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    close(out[0]);
    if (pid > 0)
        while (waitpid(pid, &captured.Status, 0) < 0 && errno == EINTR) {
        }
    return captured;
}

std::string Trimmed(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(' ');
    const std::string::size_type last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The full names of the tests `--gtest_list_tests` printed.
std::vector<std::string> TestNames(const std::string& listing) {
    std::vector<std::string> names;
    std::string suite;
    std::string::size_type from = 0;
    for (std::string::size_type end; (end = listing.find('\n', from)) != std::string::npos;
         from = end + 1) {
        const std::string line = listing.substr(from, end - from);
        const std::string name = Trimmed(line.substr(0, line.find('#')));
        if (name.empty())
            continue;
        if (line[0] != ' ')
            suite = name;
        else if (name.rfind("DISABLED_", 0) != 0 && suite.rfind("DISABLED_", 0) != 0)
            names.push_back(suite + name);
    }
    return names;
}

// How many runs `--gtest_repeat=N` asks of each test: 1 without it; 0 when N is no count of
// runs (gtest's negative "for ever", or not a number).
int RepeatCount(int argc, char** argv) {
    static const std::string flag = "--gtest_repeat=";
    int count = 1;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag.c_str(), flag.size()) == 0) {
            char* end = nullptr;
            const long asked = std::strtol(argv[i] + flag.size(), &end, 10);
            count = end != argv[i] + flag.size() && *end == '\0' && asked > 0 && asked < 1000000
                        ? static_cast<int>(asked)
                        : 0;
        }
    return count;
}

// GTK, the display it opened, the buses and the programs a test started, stay with the process;
// so, as ctest does, a test program run whole runs each of its tests in a process of its own,
// and no test depends on which test ran before it in the same process. A repeated test (hunting
// a flaky one with --gtest_repeat) gets a fresh process for each run too.
// BREVANT_TEST_ONE_PROCESS=1 runs them all in this one.
bool EachTestInItsOwnProcess(int argc, char** argv) {
    if (const char* one = std::getenv("BREVANT_TEST_ONE_PROCESS"); one && *one == '1')
        return false;
    const int repeat = RepeatCount(argc, argv);
    if (repeat == 0)
        return false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--gtest_list_tests" || word.rfind("--gtest_also_run_disabled_tests", 0) == 0 ||
            word == "--help" || word == "-h")
            return false;
        // One test named in full, run once, runs here (as ctest runs each).
        if (repeat == 1 && word.rfind("--gtest_filter=", 0) == 0 &&
            word.find_first_of("*?:-", sizeof "--gtest_filter=" - 1) == std::string::npos)
            return false;
    }
    return true;
}

int RunEachTestInItsOwnProcess(int argc, char** argv) {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return -1;
    self[length] = '\0';
    setenv("BREVANT_TEST_ONE_PROCESS", "1", 1);
    std::vector<std::string> passed{self};
    for (int i = 1; i < argc; ++i)
        passed.push_back(argv[i]);
    std::vector<std::string> listWords = passed;
    listWords.push_back("--gtest_list_tests");
    const Captured listing = Capture(listWords);
    if (!WIFEXITED(listing.Status) || WEXITSTATUS(listing.Status) != 0) {
        std::fputs(listing.Text.c_str(), stderr);
        return 1;
    }
    const int repeat = RepeatCount(argc, argv);
    std::vector<std::string> words{self};
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_filter=", 15) != 0 &&
            std::strncmp(argv[i], "--gtest_repeat=", 15) != 0)
            words.push_back(argv[i]);
    words.push_back("");
    const std::vector<std::string> names = TestNames(listing.Text);
    if (repeat > 1)
        std::printf(
            "[==========] Running %zu tests %d times each, each run in a process of its own.\n",
            names.size(), repeat);
    else
        std::printf("[==========] Running %zu tests, each in a process of its own.\n",
                    names.size());
    std::vector<std::string> failed;
    int skipped = 0;
    for (const std::string& name : names) {
        std::printf("[ RUN      ] %s\n", name.c_str());
        std::fflush(stdout);
        words.back() = "--gtest_filter=" + name;
        Captured run;
        bool ok = true;
        int round = 0;
        while (ok && round < repeat) {
            ++round;
            run = Capture(words);
            ok = WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 0;
        }
        if (!ok) {
            std::fputs(run.Text.c_str(), stdout);
            if (WIFSIGNALED(run.Status))
                std::printf("(ended by signal %d)\n", WTERMSIG(run.Status));
            if (repeat > 1)
                std::printf("(failed in run %d of %d)\n", round, repeat);
            std::printf("[  FAILED  ] %s\n", name.c_str());
            failed.push_back(name);
        } else if (run.Text.find("[  SKIPPED ]") != std::string::npos) {
            std::printf("[  SKIPPED ] %s\n", name.c_str());
            ++skipped;
        } else {
            std::printf("[       OK ] %s\n", name.c_str());
        }
    }
    std::printf("[==========] %zu tests ran.\n", names.size());
    std::printf("[  PASSED  ] %zu tests.\n", names.size() - failed.size() - skipped);
    if (skipped)
        std::printf("[  SKIPPED ] %d tests.\n", skipped);
    if (!failed.empty()) {
        std::printf("[  FAILED  ] %zu tests, listed below:\n", failed.size());
        for (const std::string& name : failed)
            std::printf("[  FAILED  ] %s\n", name.c_str());
    }
    return failed.empty() ? 0 : 1;
}

} // namespace

// GTK is started lazily by the fixtures that need a display, so tests of the store and the
// report writers run on a machine without one.
int main(int argc, char** argv) {
    if (!InsideTestWorld(argc, argv))
        RestartInsideTestWorld(argc, argv);
    if (EachTestInItsOwnProcess(argc, argv))
        if (const int result = RunEachTestInItsOwnProcess(argc, argv); result >= 0)
            return result;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
