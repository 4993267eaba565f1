#include "platform/windows/EventLoop.h"

#include <glibmm/main.h>
#include <vector>

namespace {
std::vector<Glib::RefPtr<Glib::MainLoop>>& Running() {
    static auto* loops = new std::vector<Glib::RefPtr<Glib::MainLoop>>();
    return *loops;
}
bool quitting = false;
} // namespace

namespace EventLoop {

void Run(const Glib::RefPtr<Glib::MainLoop>& loop) {
    if (quitting)
        return;
    Running().push_back(loop);
    loop->run();
    Running().pop_back();
}

void QuitAll() {
    quitting = true;
    for (auto& loop : Running())
        loop->quit();
}

bool Quitting() {
    return quitting;
}

void Flush() {
    auto context = Glib::MainContext::get_default();
    while (context->pending())
        context->iteration(false);
}

} // namespace EventLoop
