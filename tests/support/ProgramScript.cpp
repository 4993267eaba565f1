/*
 * Acts in the real program's windows through XTestInput, clicking at fixed window coordinates and
 * typing into the window given focus. RunningProgram waits for the editor window to appear or
 * vanish, finding it by title. Every function focuses a window before clicking or typing in it.
 */
#include "support/ProgramScript.h"

#include "support/RunningProgram.h"
#include "support/X11Client.h"
#include "support/XTestInput.h"

#include <chrono>
#include <thread>

namespace {

const char* const EditorTitle = "Brevant Varozora - Edit Item";

// Design places, in window pixels: the name field at 224,560 and the list's first row below its
// heading, each under the menu bar; the editor's title field at 31,30 and Save at 986,556.
const int NameX = 400, NameY = 25 + 560 + 15;
// NameY = 25 + 560 + 15 = 600: the menu bar, then the field's top, then 15 pixels into it.
// FirstRowY = 25 + 35 = 60 lands on the first row below the heading.
const int FirstRowX = 300, FirstRowY = 25 + 35;
const int AddX = 50, AddY = 25 + 560 + 15;
const int TitleX = 300, TitleY = 42;
// The editor has no menu bar, so these places are its design places plus an inset. Save at 986,556
// is clicked at 1026,571.
const int SaveX = 1026, SaveY = 571;

// Gives the program time to take in typed keys before the next step.
void Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

void TypeName(XTestInput& input, unsigned long mainWindow, const std::string& name) {
    input.Focus(mainWindow);
    input.Click(mainWindow, NameX, NameY);
    // Selecting the field's text first makes the typed name replace it.
    input.Press("Ctrl+a");
    input.Type(name);
    Pause(200);
}

bool EditFirstNoteByDoublePress(RunningProgram& program, X11Client& x11, XTestInput& input,
                                unsigned long mainWindow, const std::string& title) {
    input.Focus(mainWindow);
    // Two clicks at one place make the double press that opens the editor.
    input.Click(mainWindow, FirstRowX, FirstRowY);
    input.Click(mainWindow, FirstRowX, FirstRowY);
    // 0 means no window with the editor's title showed within the wait.
    const unsigned long editor = program.WaitForWindow(x11, EditorTitle, 10);
    if (!editor)
        return false;
    input.Focus(editor);
    input.Click(editor, TitleX, TitleY);
    input.Press("Ctrl+a");
    input.Type(title);
    Pause(200);
    input.Click(editor, SaveX, SaveY);
    return program.WaitForWindowGone(x11, EditorTitle, 10);
}

bool TypeNewNoteTitle(RunningProgram& program, X11Client& x11, XTestInput& input,
                      unsigned long mainWindow, const std::string& title) {
    input.Focus(mainWindow);
    input.Click(mainWindow, AddX, AddY);
    const unsigned long editor = program.WaitForWindow(x11, EditorTitle, 10);
    if (!editor)
        return false;
    input.Focus(editor);
    input.Click(editor, TitleX, TitleY);
    input.Type(title);
    Pause(200);
    return true;
}

bool AddNote(RunningProgram& program, X11Client& x11, XTestInput& input, unsigned long mainWindow,
             const std::string& title) {
    if (!TypeNewNoteTitle(program, x11, input, mainWindow, title))
        return false;
    // TypeNewNoteTitle answers only whether the editor opened, not its window, so the window is
    // looked up again for the Save click.
    const unsigned long editor = program.WaitForWindow(x11, EditorTitle, 10);
    input.Click(editor, SaveX, SaveY);
    return program.WaitForWindowGone(x11, EditorTitle, 10);
}
