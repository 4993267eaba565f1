/*
 * Drives the display as a user at the keyboard and mouse would, through the XTEST extension. Type
 * and Press turn text or a chord such as Ctrl+S into key symbols. KeyFor finds a keycode for each
 * symbol, saying when Shift is needed or borrowing an unmapped keycode kept in spareKey_, which
 * the destructor empties again. Key queues fake presses and Flush sends them. Focus waits for a
 * window to be viewable before giving it the keyboard.
 */
#include "support/XTestInput.h"

#include <chrono>
#include <thread>
#include <vector>

// GoogleTest before Xlib, whose macros (None, Bool) would rename its declarations.
// clang-format off
#include <gtest/gtest.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on

namespace {

// Windows of other programs come and go on a shared display; a request on one that just went
// must not end the test through Xlib's default handler.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The next code point of UTF-8 text at `at`, which moves past it; malformed bytes stand for
// themselves.
unsigned long NextCodePoint(const std::string& text, std::size_t& at) {
    unsigned char first = static_cast<unsigned char>(text[at++]);
    // The lead byte sets how many continuation bytes follow and which of its own bits count. For é
    // (C3 A9), more is 1, C3 & 0x1F gives 3, and (3 << 6) | 0x29 gives 0xE9.
    int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    unsigned long point = more ? first & (0x3F >> more) : first;
    for (; more > 0 && at < text.size(); --more)
        point = (point << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return point;
}

// The key symbol X gives a character: Latin-1 ones are their own code, the rest are Unicode
// symbols.
KeySym SymbolOf(unsigned long point) {
    if (point == '\n')
        return XK_Return;
    if (point == '\t')
        return XK_Tab;
    if ((point >= 0x20 && point <= 0x7E) || (point >= 0xA0 && point <= 0xFF))
        return point;
    // Other characters use X's Unicode key symbols, 0x01000000 plus the code point, so € (U+20AC)
    // becomes 0x10020AC.
    return 0x01000000 | point;
}

KeySym ModifierSymbol(const std::string& name) {
    if (name == "Ctrl" || name == "Control")
        return XK_Control_L;
    if (name == "Shift")
        return XK_Shift_L;
    if (name == "Alt")
        return XK_Alt_L;
    if (name == "Super")
        return XK_Super_L;
    return NoSymbol;
}

} // namespace

XTestInput::XTestInput(const char* displayName) : display_(XOpenDisplay(displayName)) {
    if (!display_)
        return;
    XSetErrorHandler(&IgnoreXError);
    int event, error, major, minor;
    xtest_ = XTestQueryExtension(display_, &event, &error, &major, &minor);
    // Grabs by other clients must not swallow the fake input.
    if (xtest_)
        XTestGrabControl(display_, True);
}

XTestInput::~XTestInput() {
    if (!display_)
        return;
    if (spareKey_) {
        // Mapping NoSymbol back onto the borrowed keycode leaves the keyboard as it was before
        // KeyFor took it.
        KeySym none = NoSymbol;
        XChangeKeyboardMapping(display_, spareKey_, 1, &none, 1);
    }
    XCloseDisplay(display_);
}

void XTestInput::Focus(unsigned long window) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);;) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, window, &attributes) &&
            attributes.map_state == IsViewable)
            break;
        if (std::chrono::steady_clock::now() > end) {
            ADD_FAILURE() << "window " << window << " did not come on screen";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XRaiseWindow(display_, window);
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    Flush();
}

void XTestInput::Type(const std::string& text, std::chrono::milliseconds pause) {
    for (std::size_t at = 0; at < text.size();) {
        bool shift = false;
        unsigned code = KeyFor(SymbolOf(NextCodePoint(text, at)), shift);
        // KeyFor returns 0 only after recording a failure, so the character is dropped and typing
        // goes on.
        if (!code)
            continue;
        unsigned shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
        if (shift)
            Key(shiftCode, true);
        Key(code, true);
        Key(code, false);
        if (shift)
            Key(shiftCode, false);
        // With a pause, each character is sent and then left alone for that long before the next
        // one.
        if (pause.count()) {
            Flush();
            std::this_thread::sleep_for(pause);
        }
    }
    Flush();
}

void XTestInput::Press(const std::string& chord) {
    std::vector<unsigned> held;
    std::size_t start = 0;
    // Each + with something after it ends a modifier name, and the last + is left for the key.
    // Ctrl++ is therefore Ctrl with the + key.
    for (std::size_t plus = chord.find('+'); plus != std::string::npos && plus + 1 < chord.size();
         plus = chord.find('+', start)) {
        KeySym modifier = ModifierSymbol(chord.substr(start, plus - start));
        if (modifier == NoSymbol) {
            ADD_FAILURE() << "no modifier named in " << chord;
            return;
        }
        held.push_back(XKeysymToKeycode(display_, modifier));
        start = plus + 1;
    }
    std::string name = chord.substr(start);
    KeySym symbol = name.size() == 1 ? SymbolOf(static_cast<unsigned char>(name[0]))
                                     : XStringToKeysym(name.c_str());
    // A letter in a chord means its key: Ctrl+V is Ctrl with the V key, not Ctrl+Shift+v.
    if (name.size() == 1) {
        KeySym lower, upper;
        XConvertCase(symbol, &lower, &upper);
        symbol = lower;
    }
    bool shift = false;
    unsigned code = symbol == NoSymbol ? 0 : KeyFor(symbol, shift);
    if (!code) {
        ADD_FAILURE() << "no key named in " << chord;
        return;
    }
    if (shift)
        held.push_back(XKeysymToKeycode(display_, XK_Shift_L));
    for (unsigned modifier : held)
        Key(modifier, true);
    Key(code, true);
    Key(code, false);
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
        Key(*modifier, false);
    Flush();
}

void XTestInput::Click(unsigned long window, int x, int y, unsigned button) {
    int rootX = 0, rootY = 0;
    ::Window child;
    // The point is given relative to the window, but the fake pointer motion needs root
    // coordinates.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    Flush();
}

unsigned XTestInput::KeyFor(unsigned long keysym, bool& shift) {
    KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code) {
        // Level 0 of group 0 is the key alone and level 1 is the key with Shift, which is why
        // shift tells the caller to hold Shift.
        if (XkbKeycodeToKeysym(display_, code, 0, 0) == keysym)
            return code;
        if (XkbKeycodeToKeysym(display_, code, 0, 1) == keysym) {
            shift = true;
            return code;
        }
    }
    // No key makes it at a level Shift reaches: bind a key that has nothing on it.
    if (!spareKey_) {
        int low, high, perKey;
        XDisplayKeycodes(display_, &low, &high);
        KeySym* map = XGetKeyboardMapping(display_, low, high - low + 1, &perKey);
        // The search runs from the highest keycode down. The first keycode with NoSymbol at every
        // level becomes the spare key, which later calls reuse.
        for (int key = high; key >= low && !spareKey_; --key) {
            bool empty = true;
            for (int level = 0; level < perKey; ++level)
                empty = empty && map[(key - low) * perKey + level] == NoSymbol;
            if (empty)
                spareKey_ = key;
        }
        XFree(map);
        if (!spareKey_) {
            ADD_FAILURE() << "no spare key to type symbol " << std::hex << keysym;
            return 0;
        }
    }
    KeySym both[2] = {keysym, keysym};
    // Both levels get the symbol, so the key gives it with or without Shift. XSync makes the
    // server take the new mapping before the key event that follows.
    XChangeKeyboardMapping(display_, spareKey_, 2, both, 1);
    XSync(display_, False);
    shift = false;
    return spareKey_;
}

void XTestInput::Key(unsigned code, bool down) {
    XTestFakeKeyEvent(display_, code, down, CurrentTime);
}

void XTestInput::Flush() {
    // XSync, unlike XFlush, also waits until the server has processed every queued request.
    XSync(display_, False);
}
