#pragma once

#include <chrono>
#include <string>

typedef struct _XDisplay Display;

// Keyboard and mouse input made by the X server itself (the XTEST extension), so it reaches a
// window exactly as a person's typing and clicking does: through the server's keymap, the focus
// and the toolkit's own event handling, in this process or in another one.
//
// The display may have no window manager (Xvfb in the tests), so nobody gives a window the
// keyboard focus: call Focus() on the window that should receive the keys first. Input is queued
// by the server in order; the receiving program handles it when its main loop runs, so a test
// waits for the effect (in-process: WaitUntil from support/GtkTest.h) rather than for a call.
//
//     XTestInput input;
//     ASSERT_TRUE(input.Available());
//     input.Focus(window);            // an X window id, e.g. from X11Client::FindShownWindow
//     input.Press("Ctrl+A");
//     input.Type("~/reports/Übersicht.html");
//     input.Press("Return");
//     input.Click(window, 40, 12);    // first button, at x 40, y 12 inside the window
class XTestInput {
public:
    // Opens its own connection to the display named (":1"), or to the one in $DISPLAY.
    explicit XTestInput(const char* displayName = nullptr);
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    // Whether the display is open and offers the XTEST extension.
    bool Available() const { return display_ != nullptr && xtest_; }

    // Raises the window and gives it the keyboard focus, as a window manager does for the window
    // a person clicks; waits (up to a few seconds) until the window is on screen first.
    void Focus(unsigned long window);

    // Types UTF-8 text key by key, Shift where the character needs it ('~', ':', 'A'). A
    // character that no key of the keymap makes (say 'é' on a US keymap) is typed through a
    // spare key that is bound to it for the moment. '\n' is Return and '\t' is Tab. With a
    // pause, waits that long after each character, so a program in another process handles
    // each key before the next comes, as with a person typing.
    void Type(const std::string& text,
              std::chrono::milliseconds pause = std::chrono::milliseconds(0));

    // Presses a chord and lets it go: modifiers joined by '+' ("Ctrl", "Shift", "Alt", "Super")
    // then one key, named as X names it ("Return", "Escape", "Tab", "BackSpace", "Delete", "Down",
    // "F10") or a single character ("Ctrl+V", "Ctrl+a": a letter means its key, never with an
    // implied Shift). Unknown names fail the calling test.
    void Press(const std::string& chord);

    // Moves the pointer to (x, y) inside the window and clicks `button` (1 is the left one).
    void Click(unsigned long window, int x, int y, unsigned button = 1);

private:
    // The key code that makes `keysym`, and through `shift` whether Shift goes with it; binds
    // the spare key to it when no key of the keymap makes it.
    unsigned KeyFor(unsigned long keysym, bool& shift);
    void Key(unsigned code, bool down);
    void Flush();

    Display* display_;
    bool xtest_ = false;
    unsigned spareKey_ = 0; // a key code with nothing bound to it, for characters off the keymap
};
