#include "support/GtkTest.h"

#include "platform/windows/EventLoop.h"
#include "platform/windows/Platform.h"

#include <thread>

GtkTest::GtkTest() {
    InitPlatform();
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        EventLoop::Flush();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
