/*
 * Polls the main loop every 5 ms for a visible, unclosed EditNoteWindow and runs the pending
 * script on it once. Shared file state holds the one pending poll and whether the last script
 * timed out; each new call or StopEditorScript disconnects the earlier poll.
 */
#include "support/EditorScript.h"

#include "ui/EditNoteWindow.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

namespace {

bool timedOut = false;
sigc::connection waiting;

EditNoteWindow* ShowingEditor() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (auto* editor = dynamic_cast<EditNoteWindow*>(window))
            if (editor->get_visible() && !editor->IsClosed())
                return editor;
    return nullptr;
}

} // namespace

void WhenEditorShows(std::function<void(EditNoteWindow&)> script) {
    timedOut = false;
    waiting.disconnect();
    waiting = Glib::signal_timeout().connect(
        [script, tries = 0]() mutable {
            EditNoteWindow* editor = ShowingEditor();
            // Polling stops after 500 empty tries, about 2500 ms at 5 ms each, without running the
            // script.
            if (!editor)
                return ++tries < 500;
            script(*editor);
            if (!editor->IsClosed()) {
                // Give the script's own events a moment, then stop a test that would hang.
                Glib::signal_timeout().connect_once(
                    [editor] {
                        // Only the same editor, still showing 3000 ms after the script ran, is
                        // closed and marked as timed out.
                        if (ShowingEditor() == editor) {
                            timedOut = true;
                            CloseWindow(*editor);
                        }
                    },
                    3000);
            }
            // Returning false ends the poll, so the script runs at most once.
            return false;
        },
        5);
}

void StopEditorScript() {
    waiting.disconnect();
}

bool EditorTimedOut() {
    return timedOut;
}
