"""Reads a written report with a real reader and prints what it finds, one tab-separated record
per line. Texts escape backslash, tab, line breaks and other control characters. A file the
reader refuses prints "error <why>" and exits with 1.

    html <path>      Python's html.parser: "text <where> <text>" for the page title, the heading
                     and each card line (where: title, h1, card-header, card-details,
                     card-footer), a <br> read as a line feed. HTML that is not strict UTF-8,
                     holds a character HTML forbids or a tag the report never writes is refused.

    openpyxl <path>  openpyxl, the library most Python programs read workbooks with:
                         sheet  <name> <dimension the file declares>
                         cell   <sheet> <reference> <type> <value>
                     type is openpyxl's value type (str, int, float, datetime); cells without a
                     value are left out. Floats are printed with repr, which reads back as the
                     same double.

    xlsx <path>      nothing but Python's standard library, as a spreadsheet program would:
                         part   <name> <compression>
                         sheet  <name>
                         col    <sheet> <column from 0> <width>
                         cell   <sheet> <reference> <kind> <value> <style>
                     kind is text, number, date (a number shown through a date format; value as
                     yyyy-mm-dd) or blank; style lists the format's non-default settings joined
                     by "|". A file that is no valid workbook is refused."""

import datetime
from html.parser import HTMLParser
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
PKG_REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
TYPES = "{http://schemas.openxmlformats.org/package/2006/content-types}"
OFFICE_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
R_ID = "{" + OFFICE_REL + "}id"
BUILTIN_FORMATS = {0: "General", 1: "0", 2: "0.00", 14: "mm-dd-yy"}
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


class Invalid(Exception):
    pass


def check(condition, why):
    if not condition:
        raise Invalid(why)


def unescape_xstring(text):
    # Spreadsheet strings carry characters XML cannot hold as _xHHHH_.
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)


def parse(archive, name):
    check(name in archive.namelist(), "missing part " + name)
    try:
        return ET.fromstring(archive.read(name))
    except ET.ParseError as error:
        raise Invalid("%s is not well-formed XML: %s" % (name, error))


def relationships(archive, part):
    folder, _, base = part.rpartition("/")
    rels_name = (folder + "/" if folder else "") + "_rels/" + base + ".rels"
    result = {}
    for rel in parse(archive, rels_name).iter(PKG_REL + "Relationship"):
        target = rel.get("Target")
        if not target.startswith("/"):
            target = (folder + "/" if folder else "") + target
        result[rel.get("Id")] = (rel.get("Type").rsplit("/", 1)[-1], target.lstrip("/"))
    for _, target in result.values():
        check(target in archive.namelist(), "relationship to a missing part " + target)
    return result


def styles_of(archive, name):
    root = parse(archive, name)
    formats = dict(BUILTIN_FORMATS)
    for fmt in root.iter(MAIN + "numFmt"):
        formats[int(fmt.get("numFmtId"))] = fmt.get("formatCode")
    fonts = [f.find(MAIN + "b") is not None for f in root.find(MAIN + "fonts")]
    borders = []
    for border in root.find(MAIN + "borders"):
        borders.append([(border.find(MAIN + side).get("style") or "")
                        for side in ("left", "right", "top", "bottom")])
    described = []
    for xf in root.find(MAIN + "cellXfs"):
        parts = []
        if fonts[int(xf.get("fontId", "0"))]:
            parts.append("bold")
        sides = borders[int(xf.get("borderId", "0"))]
        if any(sides):
            parts.append("border=" + "/".join(sides))
        alignment = xf.find(MAIN + "alignment")
        if alignment is not None:
            if alignment.get("horizontal"):
                parts.append("h=" + alignment.get("horizontal"))
            if alignment.get("vertical"):
                parts.append("v=" + alignment.get("vertical"))
            if alignment.get("wrapText") in ("1", "true"):
                parts.append("wrap")
        number_format = int(xf.get("numFmtId", "0"))
        check(number_format in formats, "unknown number format %d" % number_format)
        if number_format != 0:
            parts.append("fmt=" + formats[number_format])
        described.append(("|".join(parts), formats[number_format]))
    return described


def read_xlsx(path):
    try:
        archive = zipfile.ZipFile(path)
    except (zipfile.BadZipFile, OSError) as error:
        raise Invalid("not a zip file: %s" % error)
    check(archive.testzip() is None, "a part fails its CRC check")
    for info in archive.infolist():
        print("part\t%s\t%d" % (info.filename, info.compress_type))
    names = archive.namelist()
    for name in names:
        if name.endswith(".xml") or name.endswith(".rels"):
            parse(archive, name)

    types = parse(archive, "[Content_Types].xml")
    defaults = {d.get("Extension"): d.get("ContentType") for d in types.iter(TYPES + "Default")}
    overrides = {o.get("PartName").lstrip("/"): o.get("ContentType")
                 for o in types.iter(TYPES + "Override")}
    for name in overrides:
        check(name in names, "content type for a missing part " + name)
    for name in names:
        if name != "[Content_Types].xml":
            check(name in overrides or name.rsplit(".", 1)[-1] in defaults,
                  "no content type for " + name)

    office = [t for kind, t in relationships(archive, "").values() if kind == "officeDocument"]
    check(len(office) == 1, "no workbook relationship")
    workbook_part = office[0]
    check(overrides.get(workbook_part, "").endswith("sheet.main+xml"), "workbook content type")
    workbook_rels = relationships(archive, workbook_part)
    by_kind = {kind: target for kind, target in workbook_rels.values()}
    check("styles" in by_kind, "no styles part")
    styles = styles_of(archive, by_kind["styles"])
    strings = []
    if "sharedStrings" in by_kind:
        for si in parse(archive, by_kind["sharedStrings"]).iter(MAIN + "si"):
            strings.append(unescape_xstring("".join(t.text or "" for t in si.iter(MAIN + "t"))))

    sheets = parse(archive, workbook_part).find(MAIN + "sheets")
    check(sheets is not None and len(sheets) > 0, "a workbook needs a worksheet")
    for sheet in sheets:
        name = sheet.get("name")
        print("sheet\t" + escape(name))
        kind, part = workbook_rels[sheet.get(R_ID)]
        check(kind == "worksheet", "sheet relationship of kind " + kind)
        check(overrides.get(part, "").endswith("worksheet+xml"), "worksheet content type")
        root = parse(archive, part)
        for col in root.iter(MAIN + "col"):
            for column in range(int(col.get("min")), int(col.get("max")) + 1):
                print("col\t%s\t%d\t%s" % (escape(name), column - 1, col.get("width")))
        for row in root.iter(MAIN + "row"):
            for cell in row.iter(MAIN + "c"):
                style, number_format = styles[int(cell.get("s", "0"))]
                value = cell.find(MAIN + "v")
                kind = cell.get("t", "n")
                inline = cell.find(MAIN + "is")
                if kind == "inlineStr":
                    check(inline is not None, "inline string cell %s without text" % cell.get("r"))
                    kind = "text"
                    text = unescape_xstring("".join(t.text or "" for t in inline.iter(MAIN + "t")))
                elif value is None:
                    check(kind == "n", "cell %s without a value" % cell.get("r"))
                    kind, text = "blank", ""
                elif kind == "s":
                    check(re.fullmatch("[0-9]+", value.text or "") is not None,
                          "shared string number %s in %s" % (value.text, cell.get("r")))
                    check(int(value.text) < len(strings), "no shared string " + value.text)
                    kind, text = "text", strings[int(value.text)]
                elif kind == "n":
                    text = value.text
                    float(text)
                    if re.search("[yd]", number_format.replace("General", ""), re.I):
                        days = float(text)
                        day = datetime.datetime(1899, 12, 30) + datetime.timedelta(days=days)
                        if days < 61:
                            day += datetime.timedelta(days=1)
                        kind, text = "date", day.strftime("%Y-%m-%d")
                    else:
                        kind = "number"
                else:
                    raise Invalid("cell kind " + kind)
                print("cell\t%s\t%s\t%s\t%s\t%s" % (escape(name), cell.get("r"), kind,
                                                   escape(text), style))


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
            raise Invalid("unexpected tag <%s>" % tag)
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
        raise Invalid("not UTF-8: %s" % e)
    for ch in text:
        if forbidden_in_html(ch):
            raise Invalid("forbidden character U+%04X" % ord(ch))
    parser = Cards()
    parser.feed(text)
    parser.close()
    for where, content in parser.records:
        print("text\t%s\t%s" % (where, escape(content)))


def read_openpyxl(path):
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
    read = {"html": read_html, "openpyxl": read_openpyxl, "xlsx": read_xlsx}[sys.argv[1]]
    try:
        read(sys.argv[2])
    except Invalid as error:
        print("error\t" + escape(str(error)))
        sys.exit(1)
    except Exception as error:  # whatever openpyxl refuses the file with
        if sys.argv[1] != "openpyxl":
            raise
        print("error\t" + escape("%s: %s" % (type(error).__name__, error)))
        sys.exit(1)
