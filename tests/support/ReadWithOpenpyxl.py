"""Opens an .xlsx file with openpyxl, the spreadsheet library most Python programs read
workbooks with, and prints what it finds, one tab-separated record per line:

    sheet  <name> <dimension the file declares>
    cell   <sheet> <reference> <type> <value>

type is openpyxl's value type (str, int, float, datetime); cells without a value are left out.
Floats are printed with repr, which reads back as the same double. Texts escape backslash, tab,
line breaks and other control characters. A file openpyxl refuses prints "error <why>" and exits
with 1."""

import sys


def escape(text):
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ord(ch) < 0x20 or ord(ch) == 0x7F:
            out.append("\\x%02X" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def main(path):
    import openpyxl

    # The dimension as the file states it, which only the read-only mode reports unchanged.
    declared = openpyxl.load_workbook(path, read_only=True)
    dimensions = {sheet.title: sheet.calculate_dimension() for sheet in declared.worksheets}
    declared.close()

    book = openpyxl.load_workbook(path)
    out = sys.stdout
    for sheet in book.worksheets:
        out.write("sheet\t%s\t%s\n" % (escape(sheet.title), dimensions[sheet.title]))
        for row in sheet.iter_rows():
            for cell in row:
                value = cell.value
                if value is None:
                    continue
                kind = type(value).__name__
                if isinstance(value, float):
                    text = repr(value)
                elif isinstance(value, str):
                    text = escape(value)
                else:
                    text = str(value)
                out.write("cell\t%s\t%s\t%s\t%s\n" % (escape(sheet.title), cell.coordinate,
                                                      kind, text))


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except Exception as error:  # whatever openpyxl refuses the file with
        print("error\t" + escape("%s: %s" % (type(error).__name__, error)))
        sys.exit(1)
