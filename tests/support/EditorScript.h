#pragma once

#include <functional>

class EditNoteWindow;

// Acts on the note editor once it is showing modally, from inside its modal loop, as a person at
// the screen would. Call it before the step that opens the editor. Should the script leave the
// editor open, it is cancelled after a while so a faulty test fails instead of hanging.
void WhenEditorShows(std::function<void(EditNoteWindow&)> script);

// Drops a script whose editor has not shown (yet), so it cannot act on a later one.
void StopEditorScript();

// Whether the last scripted editor had to be cancelled because the script left it open.
bool EditorTimedOut();
