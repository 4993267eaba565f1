#include "platform/windows/HandOver.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <glibmm/main.h>
#include <vector>

namespace {

std::vector<HandOver*>& Pending() {
    static auto* pending = new std::vector<HandOver*>();
    return *pending;
}

// The loop FinishAll waits in, while it waits.
Glib::RefPtr<Glib::MainLoop>& Waiting() {
    static auto* waiting = new Glib::RefPtr<Glib::MainLoop>();
    return *waiting;
}

} // namespace

HandOver::HandOver(std::function<void()> abandon) : abandon_(std::move(abandon)) {
    Pending().push_back(this);
}

HandOver::~HandOver() {
    auto& pending = Pending();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    if (pending.empty() && Waiting())
        Waiting()->quit();
}

bool HandOver::AnyPending() {
    return !Pending().empty();
}

bool HandOver::FinishAll(std::chrono::milliseconds limit) {
    if (!AnyPending())
        return true;
    // A loop of its own: the program's loops refuse to start once the application quits.
    auto loop = Glib::MainLoop::create();
    Waiting() = loop;
    auto timer = Glib::signal_timeout().connect(
        [loop] {
            loop->quit();
            return false;
        },
        static_cast<unsigned>(limit.count()));
    loop->run();
    timer.disconnect();
    Waiting().reset();
    if (!AnyPending())
        return true;
    AbandonAll();
    return false;
}

void HandOver::AbandonAll() {
    // Taken out first: an abandoned hand-over may still end (and be deleted) later.
    std::vector<HandOver*> abandoned;
    abandoned.swap(Pending());
    for (HandOver* handOver : abandoned) {
        try {
            if (handOver->abandon_)
                handOver->abandon_();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
    }
}
