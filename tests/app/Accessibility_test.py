#!/usr/bin/python3
"""The real program as a screen reader meets it, over AT-SPI: the About window's labels read
their texts, the main window's and the editor's fields are found by the labels beside them, and
the Add and Save buttons are pressed by their actions, which adds a note and saves it to the
database. Every control of the program's windows is read by what a person sees, never by the
program's own name for it, and each flat button names the key that presses it.

Usage: Accessibility_test.py PROGRAM. Needs an X display (the tests run under xvfb-run).
"""

import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None
BUS_CONFIG = "/usr/share/defaults/at-spi2/accessibility.conf"
REGISTRY_PLACES = ["/usr/libexec/at-spi2-registryd", "/usr/lib/at-spi2-core/at-spi2-registryd"]


def wait_for(condition, seconds=20, what="condition"):
    """Polls until condition() answers something true, and answers that."""
    end = time.monotonic() + seconds
    while True:
        answer = condition()
        if answer:
            return answer
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


class AccessibilityBus:
    """An accessibility bus and registry of this test's own. Tests run side by side on one
    display, whose root window names only one bus: a private bus, handed to the programs and to
    this client through AT_SPI_BUS_ADDRESS, keeps them apart from other tests' programs. The
    client keeps its first bus for the whole process, so there is one for all tests here."""

    def __init__(self):
        self.processes = []
        bus = self.start(["dbus-daemon", "--config-file=" + BUS_CONFIG, "--nofork",
                          "--print-address"], stdout=subprocess.PIPE)
        self.address = bus.stdout.readline().decode().strip()
        if not self.address:
            raise RuntimeError("the accessibility bus did not start")
        os.environ["AT_SPI_BUS_ADDRESS"] = self.address
        registry = next((path for path in REGISTRY_PLACES if os.access(path, os.X_OK)), None)
        if not registry:
            raise RuntimeError("at-spi2-registryd is missing (package at-spi2-core)")
        self.start([registry])

    def start(self, words, stdout=subprocess.DEVNULL):
        process = subprocess.Popen(words, stdout=stdout, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
            if process.stdout:
                process.stdout.close()


def descendants(accessible, depth=0):
    """The accessible and everything below it, depth first; tables' cells are left out."""
    yield accessible
    if depth > 40 or accessible.get_role_name() in ("table", "tree table"):
        return
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            yield from descendants(child, depth + 1)


def find(root, role, name=None):
    for accessible in descendants(root):
        if accessible.get_role_name() == role and (name is None or accessible.get_name() == name):
            return accessible
    return None


# What the program calls its controls: a kind prefix, or words run together in camel case
# ("FileSeparator1", "NoteTitleField", "DatePicker1").
CONTROL_NAME = re.compile(r"^(lbl|txt|btn|pop|img)[A-Z]|Separator|Field$|^[A-Z][a-z]+[A-Z]\w*$")
# Roles whose objects only hold others; they may go unnamed.
HOLDERS = {"filler", "panel", "scroll pane", "viewport", "menu bar", "scroll bar", "frame",
           "unknown", "layered pane", "split pane"}


def unnamed_or_misnamed(root):
    """The objects under root that a screen reader would read wrongly, as "role 'name'"."""
    wrong = []
    for accessible in descendants(root):
        role, name = accessible.get_role_name(), accessible.get_name() or ""
        if CONTROL_NAME.search(name):
            wrong.append("%s %r" % (role, name))
        elif role == "separator":
            if name:
                wrong.append("%s %r" % (role, name))
        elif role == "menu" and accessible.get_parent().get_role_name() == "combo box":
            continue  # a pop-up's rows, read with the pop-up's own name
        elif role not in HOLDERS and not name.strip():
            wrong.append("%s %r" % (role, name))
    return wrong


def key_binding(Atspi, accessible):
    return Atspi.Action.get_key_binding(accessible, 0)


def labelled_by(Atspi, label):
    """The control the label names: the target of its label-for relation."""
    for relation in label.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABEL_FOR:
            return relation.get_target(0)
    return None


def press(Atspi, accessible):
    """Runs the accessible's "click" action, as a screen reader's command to press does. (The
    bridge answers before it runs the action, so the answer says nothing.)"""
    if "Action" not in accessible.get_interfaces():
        raise AssertionError(accessible.get_name() + " offers no action")
    names = [Atspi.Action.get_action_name(accessible, i) for i in range(
        Atspi.Action.get_n_actions(accessible))]
    if "click" not in names:
        raise AssertionError(accessible.get_name() + " has no click action: " + repr(names))
    Atspi.Action.do_action(accessible, names.index("click"))


def type_into(Atspi, accessible, text):
    if "EditableText" not in accessible.get_interfaces():
        raise AssertionError(accessible.get_name() + " takes no text")
    return Atspi.EditableText.set_text_contents(accessible, text)


def enabled(Atspi, accessible):
    return accessible.get_state_set().contains(Atspi.StateType.ENABLED)


class AccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bus = AccessibilityBus()
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        cls.Atspi = Atspi

    @classmethod
    def tearDownClass(cls):
        cls.bus.stop()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="brevant-a11y-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        environment = dict(os.environ, XDG_DATA_HOME=self.folder)
        environment.pop("NO_AT_BRIDGE", None)
        environment.pop("GTK_A11Y", None)
        self.program = subprocess.Popen([PROGRAM], env=environment)
        self.addCleanup(self.end_program)
        self.app = wait_for(self.find_application, 30, "the program on the accessibility bus")
        self.main = wait_for(lambda: find(self.app, "frame", "Brevant Varozora"), 20,
                             "the main window")

    def end_program(self):
        if self.program.poll() is None:
            self.program.kill()
        self.program.wait()

    def find_application(self):
        desktop = self.Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is not None and app.get_process_id() == self.program.pid:
                return app
        return None

    def database(self):
        return os.path.join(self.folder, "Brevant\u2011Software", "Brevant Varozora",
                            "Notes.sqlite")

    def saved_titles(self):
        try:
            with sqlite3.connect("file:" + self.database() + "?mode=ro", uri=True) as db:
                return [row[0] for row in db.execute("SELECT Title FROM Note")]
        except sqlite3.Error:
            return []

    def open_about(self):
        # As a screen reader user does: the Help menu opens first, then About is chosen in it.
        # An open menu holds the display's pointer, so while another test's menu is open this
        # one cannot open yet: it is asked again.
        Atspi = self.Atspi
        help_menu = find(self.main, "menu", "Help")
        about_item = find(self.main, "menu item", "About")

        def open_help_menu():
            press(Atspi, help_menu)
            try:
                return wait_for(lambda: about_item.get_state_set().contains(
                    Atspi.StateType.SHOWING), 2)
            except AssertionError:
                return False
        wait_for(open_help_menu, 40, "the Help menu to open")
        press(Atspi, about_item)
        return wait_for(lambda: find(self.app, "frame", "About"), 20, "the About window")

    def test_about_window_reads_its_labels_texts(self):
        about = self.open_about()
        labels = wait_for(lambda: [label.get_name() for label in descendants(about)
                                   if label.get_role_name() == "label"] or None,
                          10, "the About window's labels")
        self.assertIn("Brevant Varozora", labels)
        self.assertIn("1.5.1", labels)
        self.assertTrue(all(name and not name.startswith("lbl") for name in labels), labels)
        for caption in ("OK", "License Agreement"):
            self.assertIsNotNone(find(about, "push button", caption), caption)

    def test_a_note_is_added_and_saved_through_labels_and_actions(self):
        Atspi = self.Atspi
        name_field = labelled_by(Atspi, find(self.main, "label", "Name:"))
        self.assertIsNotNone(name_field, "the name field is found by its label")
        self.assertEqual(name_field.get_name(), "Name:")
        self.assertTrue(type_into(Atspi, name_field, "Jane Doe"))
        self.assertFalse(enabled(Atspi, find(self.main, "push button", "Edit")))

        press(Atspi, find(self.main, "push button", "Add"))
        editor = wait_for(lambda: find(self.app, "frame", "Brevant Varozora - Edit Item"), 20,
                          "the editor")
        save = find(editor, "push button", "Save")
        self.assertFalse(enabled(Atspi, save))
        press(Atspi, save)  # refused: the title is empty
        time.sleep(0.5)
        self.assertIsNotNone(find(self.app, "frame", "Brevant Varozora - Edit Item"))

        title_field = labelled_by(Atspi, find(editor, "label", "Title:"))
        self.assertIsNotNone(title_field, "the title field is found by its label")
        self.assertTrue(type_into(Atspi, title_field, "Call the bank"))
        for label in ("Details:", "Priority:", "Stage:", "% Varozora:", "Entry Date:"):
            control = labelled_by(Atspi, find(editor, "label", label))
            self.assertIsNotNone(control, label)
            self.assertEqual(control.get_name(), label)

        wait_for(lambda: enabled(Atspi, save), 10, "Save to be enabled by the title")
        press(Atspi, save)
        wait_for(lambda: self.saved_titles() == ["Call the bank"], 20, "the note in the database")
        wait_for(lambda: find(self.app, "frame", "Brevant Varozora - Edit Item") is None, 10,
                 "the editor to close")

    def test_every_control_reads_as_shown_and_buttons_name_their_keys(self):
        Atspi = self.Atspi
        self.assertEqual(unnamed_or_misnamed(self.main), [])
        self.assertIsNotNone(find(self.main, "table", "Notes"))
        self.assertGreaterEqual(len([a for a in descendants(self.main)
                                     if a.get_role_name() == "separator"]), 2)
        for caption, key in (("Add", "<Control>n"), ("Edit", "Return"), ("Remove", "Delete")):
            self.assertEqual(key_binding(Atspi, find(self.main, "push button", caption)), key)

        press(Atspi, find(self.main, "push button", "Add"))
        editor = wait_for(lambda: find(self.app, "frame", "Brevant Varozora - Edit Item"), 20,
                          "the editor")
        self.assertEqual(unnamed_or_misnamed(editor), [])
        for caption, key in (("Save", "<Control>s"), ("Cancel", "Escape")):
            self.assertEqual(key_binding(Atspi, find(editor, "push button", caption)), key)
        press(Atspi, find(editor, "push button", "Cancel"))
        wait_for(lambda: find(self.app, "frame", "Brevant Varozora - Edit Item") is None, 10,
                 "the editor to close")

        about = self.open_about()
        wait_for(lambda: find(about, "push button", "OK"), 10, "the About window's controls")
        self.assertEqual(unnamed_or_misnamed(about), [])
        links = [a for a in descendants(about) if a.get_role_name() == "link"]
        self.assertEqual(len(links), 2, [a.get_name() for a in links])
        for link in links:
            self.assertTrue(link.get_state_set().contains(Atspi.StateType.FOCUSABLE),
                            link.get_name())
            self.assertIn("Action", link.get_interfaces(), link.get_name())
            self.assertEqual(Atspi.Action.get_action_name(link, 0), "activate")

        press(Atspi, find(about, "push button", "License Agreement"))
        licence = wait_for(lambda: find(self.app, "frame", "License Agreement"), 20,
                           "the licence window")
        wait_for(lambda: find(licence, "push button", "OK"), 10, "the licence's controls")
        self.assertEqual(unnamed_or_misnamed(licence), [])
        self.assertIsNotNone(find(licence, "text", "License Agreement"))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = sys.argv.pop(1)
    # The Atspi bindings warn about the very calls they offer for actions; the noise would hide
    # a failure's message.
    unittest.main(warnings="ignore")
