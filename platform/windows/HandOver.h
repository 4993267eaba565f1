#pragma once

#include <chrono>
#include <functional>

// Work handed to the desktop that goes on, on the event loop, after the command that started it
// has returned: a print job on its way to its printer. The process must not end in the middle
// of it, or the printer or the file gets half a document: the run waits for every hand-over
// once its event loop has ended, for a while, and abandons what is still unfinished then, which
// takes away what it had begun.
//
// Usage: auto* handOver = new HandOver([path] { remove the half-written file });
//        ... and `delete handOver` when the desktop reports the work done.
class HandOver {
public:
    explicit HandOver(std::function<void()> abandon);
    ~HandOver();
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;

    // Handles events until no hand-over is left or `limit` has passed; then abandons those left.
    // Answers whether all of them finished. Runs even while the application quits.
    static bool FinishAll(std::chrono::milliseconds limit);

    // Abandons every hand-over at once, for a process that must end now (the display is gone,
    // so no event can be handled any more).
    static void AbandonAll();

    static bool AnyPending();

private:
    std::function<void()> abandon_;
};
