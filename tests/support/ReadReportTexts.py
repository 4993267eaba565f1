"""Reads the texts a person sees in a written report with a real reader, one tab-separated
record per line, texts escaped as ReadXlsx.py does:

    html <path>   Python's html.parser: "text <where> <text>" for the page title, the heading and
                  each card line (where: title, h1, card-header, card-details, card-footer), a
                  <br> read as a line feed.
    xlsx <path>   openpyxl: "cell <reference> <text>" for every text cell of the first sheet.

A file the reader refuses, or HTML that is not strict UTF-8, holds a character HTML forbids or
a tag the report never writes, prints "error <why>" and exits with 1."""

import sys
from html.parser import HTMLParser

REPORT_TAGS = {"html", "head", "meta", "title", "style", "body", "h1", "hr", "div", "br"}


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


def fail(why):
    print("error\t" + escape(why))
    sys.exit(1)


def forbidden_in_html(ch):
    code = ord(ch)
    if code < 0x20:
        return ch not in "\t\n\f\r"
    if 0x7F <= code <= 0x9F or 0xFDD0 <= code <= 0xFDEF:
        return True
    return (code & 0xFFFE) == 0xFFFE


class Cards(HTMLParser):
    def __init__(self):
        super().__init__()
        self.where = None
        self.text = ""
        self.records = []

    def handle_starttag(self, tag, attrs):
        if tag not in REPORT_TAGS:
            fail("unexpected tag <%s>" % tag)
        cls = dict(attrs).get("class", "")
        if tag in ("title", "h1") or cls.startswith("card-"):
            self.where = tag if tag in ("title", "h1") else cls
            self.text = ""
        elif tag == "br" and self.where:
            self.text += "\n"

    def handle_endtag(self, tag):
        if self.where and tag in ("title", "h1", "div"):
            self.records.append((self.where, self.text))
            self.where = None

    def handle_data(self, data):
        if self.where:
            self.text += data


def read_html(path):
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8", errors="strict")
    except UnicodeDecodeError as e:
        fail("not UTF-8: %s" % e)
    for ch in text:
        if forbidden_in_html(ch):
            fail("forbidden character U+%04X" % ord(ch))
    parser = Cards()
    parser.feed(text)
    parser.close()
    for where, content in parser.records:
        print("text\t%s\t%s" % (where, escape(content)))


def read_xlsx(path):
    import openpyxl

    try:
        sheet = openpyxl.load_workbook(path).worksheets[0]
    except Exception as e:
        fail("%s: %s" % (type(e).__name__, e))
    for row in sheet.iter_rows():
        for cell in row:
            if isinstance(cell.value, str):
                print("cell\t%s\t%s" % (cell.coordinate, escape(cell.value)))


if __name__ == "__main__":
    {"html": read_html, "xlsx": read_xlsx}[sys.argv[1]](sys.argv[2])
