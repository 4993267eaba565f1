#pragma once

#include <string>

class RunningProgram;
class X11Client;
class XTestInput;

// What a person does in the real program's windows, by the keyboard and mouse, at the places the
// window designs give (the main window's menu bar is 25 pixels high).

// Clicks into the main window's name field and types `name` over its text.
void TypeName(XTestInput& input, unsigned long mainWindow, const std::string& name);

// Double-presses the first row of the list, types `title` over the note's title in the editor
// that opens, and presses Save; answers whether the editor opened and closed again.
bool EditFirstNoteByDoublePress(RunningProgram& program, X11Client& x11, XTestInput& input,
                                unsigned long mainWindow, const std::string& title);

// Presses Add and types `title` into the new note's editor, which stays open; answers whether
// the editor opened.
bool TypeNewNoteTitle(RunningProgram& program, X11Client& x11, XTestInput& input,
                      unsigned long mainWindow, const std::string& title);

// Presses Add, types `title` into the new note's editor and presses Save; answers whether the
// editor opened and closed again.
bool AddNote(RunningProgram& program, X11Client& x11, XTestInput& input, unsigned long mainWindow,
             const std::string& title);
