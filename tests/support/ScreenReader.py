#!/usr/bin/python3
"""What a screen reader hears of one program, over the accessibility bus in $AT_SPI_BUS_ADDRESS.

Usage: ScreenReader.py alerts PID          the label texts of the program's message boxes on
                                           screen, in reading order
       ScreenReader.py column-headers PID  each list column header of the program's windows on
                                           screen: its name, a tab, its width in pixels
       ScreenReader.py list-cells PID      each cell of the lists of the program's windows on
                                           screen, row by row: its column header's name, a tab,
                                           its height in pixels, a tab, its text
       ScreenReader.py list-selection PID  for each list of the program's windows on screen:
                                           "selected", a tab and the number of each selected
                                           row; "focused", a tab and the row of the cell that
                                           has the keyboard focus, if one has
       ScreenReader.py controls PID        each control on screen outside the lists: its
                                           window's name, its role, its name, "1" when it has
                                           the keyboard focus else "0", and its text, each but
                                           the last followed by a tab

Prints one item per record, each ended by a NUL byte (label texts may hold line breaks). Each
reading runs in a process of its own: libatspi keeps the first bus it meets for the whole
process, and every test brings an accessibility bus of its own.
"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(accessible, depth=0):
    yield accessible
    if depth > 30:
        return
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            yield from walk(child, depth + 1)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


TABLES = (Atspi.Role.TABLE, Atspi.Role.TREE_TABLE)


def focused(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.FOCUSED)


def showing(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.SHOWING)


def windows(app):
    for index in range(app.get_child_count()):
        window = app.get_child_at_index(index)
        if window is not None and showing(window):
            yield window


def outside_lists(accessible, depth=0):
    """The accessible and everything below it, depth first; the lists' rows are left out."""
    yield accessible
    if depth > 30 or accessible.get_role() in TABLES:
        return
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            yield from outside_lists(child, depth + 1)


def alerts(app):
    for window in windows(app):
        if window.get_role() != Atspi.Role.ALERT:
            continue
        for accessible in walk(window):
            if accessible.get_role() == Atspi.Role.LABEL and accessible.get_name():
                yield accessible.get_name()


def column_headers(app):
    for window in windows(app):
        for accessible in walk(window):
            if accessible.get_role() not in TABLES:
                continue
            for column in range(Atspi.Table.get_n_columns(accessible)):
                header = Atspi.Table.get_column_header(accessible, column)
                if header is not None:
                    extents = header.get_extents(Atspi.CoordType.WINDOW)
                    yield "%s\t%d" % (header.get_name(), extents.width)


def list_cells(app):
    for window in windows(app):
        for accessible in walk(window):
            if accessible.get_role() not in TABLES:
                continue
            columns = Atspi.Table.get_n_columns(accessible)
            names = []
            for column in range(columns):
                header = Atspi.Table.get_column_header(accessible, column)
                names.append(header.get_name() if header is not None else "")
            for row in range(Atspi.Table.get_n_rows(accessible)):
                for column in range(columns):
                    cell = Atspi.Table.get_accessible_at(accessible, row, column)
                    if cell is None:
                        continue
                    extents = cell.get_extents(Atspi.CoordType.WINDOW)
                    yield "%s\t%d\t%s" % (names[column], extents.height, cell.get_name() or "")


def list_selection(app):
    for window in windows(app):
        for table in outside_lists(window):
            if table.get_role() not in TABLES:
                continue
            for row in Atspi.Table.get_selected_rows(table):
                yield "selected\t%d" % row
            columns = Atspi.Table.get_n_columns(table)
            for row in range(Atspi.Table.get_n_rows(table)):
                for column in range(columns):
                    cell = Atspi.Table.get_accessible_at(table, row, column)
                    if cell is not None and focused(cell):
                        yield "focused\t%d" % row
                        break


def controls(app):
    for window in windows(app):
        for accessible in outside_lists(window):
            if accessible is window or not showing(accessible):
                continue
            text = ""
            if "Text" in accessible.get_interfaces():
                text = Atspi.Text.get_text(accessible, 0, -1) or ""
            yield "\t".join((window.get_name() or "", accessible.get_role_name(),
                             accessible.get_name() or "", "1" if focused(accessible) else "0",
                             text))


READINGS = {"alerts": alerts, "column-headers": column_headers, "list-cells": list_cells,
            "list-selection": list_selection, "controls": controls}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in READINGS:
        sys.exit(__doc__)
    app = application(int(sys.argv[2]))
    if app is None:
        return
    read = READINGS[sys.argv[1]]
    for item in read(app):
        sys.stdout.buffer.write(item.encode("utf-8") + b"\0")


if __name__ == "__main__":
    main()
