#include "platform/windows/Application.h"

#include "platform/windows/EventLoop.h"
#include "platform/windows/HandOver.h"
#include "platform/windows/Platform.h"
#include "platform/windows/Window.h"

#include <algorithm>
#include <chrono>

namespace {
Application* current = nullptr;

// Long enough for a report of thousands of pages to reach a file or the printing system, short
// enough that a logout is not held up for long by a printer that does not answer.
constexpr std::chrono::seconds HandOverLimit{20};
} // namespace

Application::Application() {
    current = this;
}

Application::~Application() {
    if (current == this)
        current = nullptr;
}

Application* Application::Current() {
    return current;
}

void Application::QuitApplication(int exitCode) {
    exitCode_ = exitCode;
    if (quitting_)
        return;
    quitting_ = true;
    auto windows = Window::OpenWindows();
    std::reverse(windows.begin(), windows.end());
    for (Window* window : windows)
        CloseWindow(*window);
    EventLoop::QuitAll();
}

void Application::Open(const std::function<void()>& lateStartup) {
    try {
        Event_Opening();
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
    }
    if (lateStartup)
        lateStartup();
}

int Application::RunEventLoop() {
    if (!quitting_)
        EventLoop::Run(Glib::MainLoop::create());
    // A print sent just before the quit is still on its way: the process must not end under it.
    HandOver::FinishAll(HandOverLimit);
    try {
        Event_Closing();
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
    }
    return exitCode_;
}
