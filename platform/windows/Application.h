#pragma once

#include <functional>
#include <string>

class MenuBar;

// The application's version data, set once at start-up.
struct AppVersion {
    int Major = 0;
    int Minor = 0;
    int Patch = 0;
    int NonRelease = 0;
    int StageCode = 0; // 0 development, 1 alpha, 2 beta, 3 final release
    std::string RightsText;
    std::string VersionText;
    std::string ThirdText;
};

// Base of the program's application object: its opening and closing events, its version
// data, the menu bar it shares with its main window, and the event loop. One object exists
// per run; it is reached through Current().
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    // Raised once during start-up, before the late start-up step.
    virtual void Event_Opening() {}
    // Raised once when the event loop has ended.
    virtual void Event_Closing() {}

    // Closes every open window (each runs its closing event) and ends the event loop; the run
    // then returns exitCode. Calling it again while quitting only changes the exit code.
    void QuitApplication(int exitCode);
    bool Quitting() const { return quitting_; }
    int ExitCode() const { return exitCode_; }

    const AppVersion& Version() const { return version_; }
    void SetVersion(const AppVersion& version) { version_ = version; }

    // The one menu bar, shared with the main window (which carries it on screen).
    ::MenuBar* MenuBar() const { return menuBar_; }
    void SetMenuBar(::MenuBar* menuBar) { menuBar_ = menuBar; }

    // Raises the opening event and, only after it has returned, calls lateStartup.
    void Open(const std::function<void()>& lateStartup);
    // Runs the event loop until the application quits, lets work handed to the desktop finish
    // (HandOver), raises the closing event and returns the exit code.
    int RunEventLoop();

private:
    AppVersion version_;
    ::MenuBar* menuBar_ = nullptr;
    int exitCode_ = 0;
    bool quitting_ = false;
};
