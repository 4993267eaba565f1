/* The peer of the spreadsheet benchmark: a bare constant-memory XLSX writer in C that writes the
 * report's cells and formats as directly as it can. It runs the report query with SQLite, writes
 * each row's XML with inline strings into a small buffer, and streams that buffer through zlib's
 * raw deflate straight into a minimal zip file, patching each part's local header once the part
 * is complete. It does what a reader needs and nothing more: XML escapes, characters XML cannot
 * hold as _xHHHH_, date texts as serial days; no UTF-8 repair, no cell-length cut, no dimension.
 *
 * Usage: bench_reports_xlsx_peer <database> <output.xlsx> <owner name>
 * Prints the seconds from opening the database to the closed file (on the clock, then of the
 * processor), and the process's resident memory in kB before that and at its peak (VmHWM). */

#include <sqlite3.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <zlib.h>

/* XML gathers in 64 KiB before each deflate call, which bounds the writer's memory whatever the
   report's size. */
#define BUFFER_SIZE (64 * 1024)

/* State of the one part being written: out is the zip file, zs its deflate stream, xml the pending
   text, crc and size over the uncompressed bytes, compressedSize over what reached the file,
   headerAt where the part's local header starts. beginPart resets these and endPart closes them,
   so parts are written strictly one after another. */
static FILE* out;
static z_stream zs;
static unsigned char xml[BUFFER_SIZE + 4096];
static size_t xmlLength;
static unsigned char deflated[BUFFER_SIZE];
static uLong crc;
static uint32_t size, compressedSize, headerAt;

/* One record per finished part for the central directory; the program writes six parts, within the
   sixteen slots. */
static struct {
    const char* name;
    uint32_t crc, compressedSize, size, offset;
} entries[16];
static int entryCount;

/* Peak resident memory in kB from the VmHWM line of /proc/self/status; 0 when the file or the line
   is missing. */
static long peakKb(void) {
    long peak = 0;
    char line[256];
    FILE* status = fopen("/proc/self/status", "r");
    while (status && fgets(line, sizeof line, status))
        if (sscanf(line, "VmHWM: %ld", &peak) == 1)
            break;
    if (status)
        fclose(status);
    return peak;
}

/* Zip fields are little-endian: put32(p, 0x12345678) writes the bytes 78 56 34 12. */
static void put16(unsigned char* p, unsigned v) {
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
}
static void put32(unsigned char* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

static void fail(const char* why) {
    fprintf(stderr, "peer: %s\n", why);
    exit(1);
}

/* Each pass hands deflate a fresh 64 KiB output buffer and writes what it produced; zlib leaves
   room in that buffer only once it has taken all input, or with Z_FINISH ended the stream, so the
   loop stops exactly then. */
static void drain(int flush) {
    do {
        zs.next_out = deflated;
        zs.avail_out = sizeof deflated;
        if (deflate(&zs, flush) == Z_STREAM_ERROR)
            fail("deflate");
        const size_t got = sizeof deflated - zs.avail_out;
        if (fwrite(deflated, 1, got, out) != got)
            fail("write");
        compressedSize += (uint32_t)got;
    } while (zs.avail_out == 0);
}

/* Folds the pending bytes into the part's CRC-32 and uncompressed size before compressing them,
   since the zip headers need both and deflate's output cannot give them. */
static void flushXml(void) {
    crc = crc32(crc, xml, (uInt)xmlLength);
    size += (uint32_t)xmlLength;
    zs.next_in = xml;
    zs.avail_in = (uInt)xmlLength;
    drain(Z_NO_FLUSH);
    xmlLength = 0;
}

/* Flushes first when the text would overflow the buffer: with 60000 bytes pending and n = 10000
   the buffer is flushed and the text copied to its start; a 150000-byte text fills and flushes two
   whole buffers and leaves 18928 bytes pending. */
static void text(const char* s, size_t n) {
    if (xmlLength + n > BUFFER_SIZE)
        flushXml();
    while (n > BUFFER_SIZE) { /* a text longer than the buffer goes through in pieces */
        memcpy(xml + xmlLength, s, BUFFER_SIZE - xmlLength);
        s += BUFFER_SIZE - xmlLength;
        n -= BUFFER_SIZE - xmlLength;
        xmlLength = BUFFER_SIZE;
        flushXml();
    }
    memcpy(xml + xmlLength, s, n);
    xmlLength += n;
}
static void str(const char* s) {
    text(s, strlen(s));
}

/* Writes a 30-byte local header with the CRC and both sizes left zero, to be patched by endPart
   once known, so the output must be seekable; version 20 sits at offset 4, method 8 (deflate) at
   8, the name length at 26. */
static void beginPart(const char* name) {
    unsigned char header[30];
    memset(header, 0, sizeof header);
    headerAt = (uint32_t)ftell(out);
    entries[entryCount].name = name;
    entries[entryCount].offset = headerAt;
    put32(header, 0x04034b50);
    put16(header + 4, 20);
    put16(header + 8, 8);
    put16(header + 26, (unsigned)strlen(name));
    fwrite(header, 1, sizeof header, out);
    fwrite(name, 1, strlen(name), out);
    memset(&zs, 0, sizeof zs);
    /* Window bits of -15 give raw deflate with no zlib header or trailer, the form a zip entry
       stores; the CRC is kept apart with crc32. */
    if (deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        fail("deflateInit2");
    crc = crc32(0, NULL, 0);
    size = compressedSize = 0;
}

/* Feeds the last pending bytes, finishes the stream, then seeks back to offset 14 of the local
   header to write the CRC, compressed and plain sizes, and returns to the end so the next part or
   the central directory follows. */
static void endPart(void) {
    flushXml();
    zs.avail_in = 0;
    drain(Z_FINISH);
    deflateEnd(&zs);
    unsigned char fields[12];
    put32(fields, (uint32_t)crc);
    put32(fields + 4, compressedSize);
    put32(fields + 8, size);
    const long end = ftell(out);
    fseek(out, headerAt + 14, SEEK_SET);
    fwrite(fields, 1, sizeof fields, out);
    fseek(out, end, SEEK_SET);
    entries[entryCount].crc = (uint32_t)crc;
    entries[entryCount].compressedSize = compressedSize;
    entries[entryCount].size = size;
    entryCount++;
}

static void part(const char* name, const char* content) {
    beginPart(name);
    str(content);
    endPart();
}

/* The central directory repeats each part's CRC and sizes with its local header's offset, and the
   22-byte end record gives the entry count, the directory's length and its start. */
static void finishZip(void) {
    const uint32_t start = (uint32_t)ftell(out);
    for (int i = 0; i < entryCount; i++) {
        unsigned char h[46];
        memset(h, 0, sizeof h);
        put32(h, 0x02014b50);
        put16(h + 4, 20);
        put16(h + 6, 20);
        put16(h + 10, 8);
        put32(h + 16, entries[i].crc);
        put32(h + 20, entries[i].compressedSize);
        put32(h + 24, entries[i].size);
        put16(h + 28, (unsigned)strlen(entries[i].name));
        put32(h + 42, entries[i].offset);
        fwrite(h, 1, sizeof h, out);
        fwrite(entries[i].name, 1, strlen(entries[i].name), out);
    }
    const uint32_t length = (uint32_t)ftell(out) - start;
    unsigned char e[22];
    memset(e, 0, sizeof e);
    put32(e, 0x06054b50);
    put16(e + 8, (unsigned)entryCount);
    put16(e + 10, (unsigned)entryCount);
    put32(e + 12, length);
    put32(e + 16, start);
    fwrite(e, 1, sizeof e, out);
}

/* Element text: markup characters as entities, characters XML cannot hold as _xHHHH_. */
static void escaped(const unsigned char* s, size_t n) {
    /* Flushes the unescaped run before each byte that needs an entity: "a<b" writes "a", "&lt;",
       then "b". A control byte such as 0x01 becomes _x0001_; carriage return is not exempt and
       becomes _x000D_, while tab and newline pass as they are. */
    size_t run = 0;
    for (size_t i = 0; i < n; i++) {
        const unsigned char c = s[i];
        const char* entity = NULL;
        char hex[8];
        if (c == '&')
            entity = "&amp;";
        else if (c == '<')
            entity = "&lt;";
        else if (c == '>')
            entity = "&gt;";
        else if (c < 0x20 && c != '\t' && c != '\n') {
            snprintf(hex, sizeof hex, "_x%04X_", c);
            entity = hex;
        }
        if (entity) {
            text((const char*)s + run, i - run);
            str(entity);
            run = i + 1;
        }
    }
    text((const char*)s + run, n - run);
}

/* Decimal digits of a value, without printf's machinery. */
static size_t decimal(char* out, long long value) {
    /* Negating through unsigned arithmetic handles the most negative value without overflow;
       digits are collected backwards and then reversed, so -42 writes "-42" and returns 3, with no
       terminator written. */
    char digits[24];
    size_t n = 0;
    const int negative = value < 0;
    unsigned long long v = negative ? 0ULL - (unsigned long long)value : (unsigned long long)value;
    do {
        digits[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    size_t length = 0;
    if (negative)
        out[length++] = '-';
    while (n)
        out[length++] = digits[--n];
    return length;
}

/* Writes the start of a cell such as <c r="B2" s="2" and leaves the tag open for the caller's type
   and content; 'A' + column gives a single letter, enough for the columns A to L used here. */
static void cellStart(int column, const char* row, int style) {
    char start[48];
    size_t n = 0;
    memcpy(start, "<c r=\"", 6);
    n = 6;
    start[n++] = (char)('A' + column);
    const size_t rowLength = strlen(row);
    memcpy(start + n, row, rowLength);
    n += rowLength;
    memcpy(start + n, "\" s=\"", 5);
    n += 5;
    n += decimal(start + n, style);
    start[n++] = '"';
    text(start, n);
}

static void textCell(int column, const char* row, int style, const unsigned char* s, size_t n) {
    cellStart(column, row, style);
    /* Leading or trailing spaces and any newline, tab or carriage return ask for
       xml:space="preserve" so readers keep that whitespace; an empty text takes the plain form and
       yields an empty t element. */
    const int preserve = n > 0 && (s[0] == ' ' || s[n - 1] == ' ' || memchr(s, '\n', n) ||
                                   memchr(s, '\t', n) || memchr(s, '\r', n));
    str(preserve ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>");
    escaped(s, n);
    str("</t></is></c>");
}

/* Completes the open cell as a number, e.g. 42 gives ><v>42</v></c>; 4 bytes, at most 20 digits
   and 8 more fit the 48-byte buffer. */
static void numberCell(int column, const char* row, int style, long long value) {
    char number[48];
    cellStart(column, row, style);
    size_t n = 4;
    memcpy(number, "><v>", 4);
    n += decimal(number + n, value);
    memcpy(number + n, "</v></c>", 8);
    text(number, n + 8);
}

/* The digits of s up to `end` as a number; -1 when there are none or another character. */
static int digitsUpTo(const char** s, char end) {
    /* Reads at most five digits, so a longer run fails because its sixth digit is not end; on
       success the pointer moves past the separator, except for end 0, where it stays on the
       terminator. E.g. "1/2/1900" gives 1, 2 and 1900. */
    int value = 0, count = 0;
    for (; **s >= '0' && **s <= '9' && count < 5; ++*s, ++count)
        value = value * 10 + (**s - '0');
    if (count == 0 || **s != end)
        return -1;
    if (end)
        ++*s;
    return value;
}

/* Days counted in the Gregorian calendar with years starting in March, so leap days fall at a
   year's end; e.g. (1970, 1, 1): y becomes 1969, era 4, yoe 369, doy 306, and the sum less 719468
   is 0. */
static long long daysFromCivil(long long y, long long m, long long d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

static void dateCell(int column, const char* row, const char* s) {
    /* February allows 29 here; the leap-year test below rejects day 29 in other years, such as
       1900, which is divisible by 100 but not by 400. */
    static const int lengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const char* at = s ? s : "";
    const int month = digitsUpTo(&at, '/'), day = digitsUpTo(&at, '/'), year = digitsUpTo(&at, 0);
    if (month >= 1 && month <= 12 && day >= 1 && day <= lengths[month - 1] && year >= 1900 &&
        year <= 9999 &&
        !(month == 2 && day == 29 && !(year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)))) {
        /* The serial counts days from (1899, 12, 30), and serials below 61 are lowered by one:
           (1900, 1, 1) gives 2 then 1, (1900, 2, 28) gives 60 then 59, (1900, 3, 1) stays 61, so
           no accepted date gets serial 60. */
        long long serial = daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30);
        if (serial < 61)
            serial--;
        numberCell(column, row, 4, serial);
    } else {
        /* A NULL column, an empty text or one that is not month/day/year in range still gets a
           cell carrying the date style, closed at once with no value. */
        cellStart(column, row, 4);
        str("/>");
    }
}

int main(int argc, char** argv) {
    if (argc != 4)
        fail("usage: bench_reports_xlsx_peer <database> <output.xlsx> <owner name>");
    /* Memory is read before the clocks start, and both clocks cover opening the database through
       closing the file. */
    struct timespec start, end, cpuStart, cpuEnd;
    const long before = peakKb();
    clock_gettime(CLOCK_MONOTONIC, &start);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);

    sqlite3* db;
    sqlite3_stmt* rows;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "SELECT Priority, Category, Title, Details, Stage, Varozora, EntryDate, "
                           "DueDate, StartedDate, CompletionDate FROM Note ORDER BY Priority",
                           -1, &rows, NULL) != SQLITE_OK)
        fail(sqlite3_errmsg(db));
    out = fopen(argv[2], "wb");
    if (!out)
        fail("cannot create the file");

    /* These package parts are each compressed whole from one literal; only the worksheet is
       streamed. */
    part("[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
         "Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
         "Extension=\"xml\" ContentType=\"application/xml\"/><Override "
         "PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "</Types>");
    part("_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    part("xl/workbook.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Varozora\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    part("xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
         "Target=\"styles.xml\"/></Relationships>");
    /* Cells name these cellXfs by index: 1 bold with a thick border for headings, 2 thin border
       aligned top-left, 3 the same with wrapping for the details, 4 number format 164 (mm/dd/yyyy)
       for dates. */
    part(
        "xl/styles.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<styleSheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts count=\"1\">"
        "<numFmt numFmtId=\"164\" formatCode=\"mm/dd/yyyy\"/></numFmts><fonts count=\"2\"><font>"
        "<sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font><font><b/><sz "
        "val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts><fills count=\"2\">"
        "<fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
        "patternType=\"gray125\"/></fill></fills><borders count=\"3\"><border><left/><right/><top/>"
        "<bottom/><diagonal/></border><border><left style=\"thick\"><color auto=\"1\"/></left>"
        "<right style=\"thick\"><color auto=\"1\"/></right><top style=\"thick\"><color "
        "auto=\"1\"/></top><bottom style=\"thick\"><color auto=\"1\"/></bottom><diagonal/></border>"
        "<border><left style=\"thin\"><color auto=\"1\"/></left><right style=\"thin\"><color "
        "auto=\"1\"/></right><top style=\"thin\"><color auto=\"1\"/></top><bottom "
        "style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border></borders><cellStyleXfs "
        "count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"5\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
        "xfId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"1\" xfId=\"0\" "
        "applyFont=\"1\" applyBorder=\"1\"/><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"2\" xfId=\"0\" applyBorder=\"1\" applyAlignment=\"1\"><alignment "
        "horizontal=\"left\" vertical=\"top\"/></xf><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"2\" xfId=\"0\" applyBorder=\"1\" applyAlignment=\"1\"><alignment "
        "horizontal=\"left\" vertical=\"top\" wrapText=\"1\"/></xf><xf numFmtId=\"164\" "
        "fontId=\"0\" fillId=\"0\" borderId=\"2\" xfId=\"0\" applyNumberFormat=\"1\" "
        "applyBorder=\"1\" applyAlignment=\"1\"><alignment horizontal=\"left\" "
        "vertical=\"top\"/></xf></cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" "
        "xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>");

    static const char* const headings[] = {
        "Priority", "Category",   "Title",    "Details",      "Stage",
        "Varozora", "Entry Date", "Due Date", "Started Date", "Completion Date"};
    static const char* const categories[] = {"Idea", "Task", "Reminder", "Note", "Project"};
    static const char* const stages[] = {"Waiting", "In Varozora", "Done"};
    /* The worksheet part stays open while rows stream through the 64 KiB buffer, so memory does
       not grow with the number of notes. */
    beginPart("xl/worksheets/sheet1.xml");
    str("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
        "<sheetFormatPr defaultRowHeight=\"15\"/><cols>");
    /* Twelve widths for columns A to L: ten data columns, a narrow K left empty, and L holding the
       owner's name cell; %.17g prints each double with enough digits to read it back exactly. */
    static const double widths[] = {8.7109375,  11.140625,  30.140625,   61.28515625,
                                    12.140625,  8.7109375,  13.85546875, 13.0,
                                    12.5703125, 17.5703125, 2.7109375,   61.28515625};
    for (int c = 0; c < 12; c++) {
        char col[96];
        snprintf(col, sizeof col, "<col min=\"%d\" max=\"%d\" width=\"%.17g\" customWidth=\"1\"/>",
                 c + 1, c + 1, widths[c]);
        str(col);
    }
    str("</cols><sheetData><row r=\"1\">");
    for (int c = 0; c < 10; c++)
        textCell(c, "1", 1, (const unsigned char*)headings[c], strlen(headings[c]));
    char name[512];
    snprintf(name, sizeof name, "Name = %s", argv[3]);
    textCell(11, "1", 1, (const unsigned char*)name, strlen(name));
    str("</row>");

    char row[24];
    /* Data rows start at 2, below the headings; decimal writes no terminator, so the NUL goes at
       the length it returns. */
    for (long long r = 2; sqlite3_step(rows) == SQLITE_ROW; r++) {
        row[decimal(row, r)] = 0;
        str("<row r=\"");
        str(row);
        str("\">");
        const long long category = sqlite3_column_int64(rows, 1);
        const long long stage = sqlite3_column_int64(rows, 4);
        const char* categoryText = category >= 0 && category < 5 ? categories[category] : "";
        const char* stageText = stage >= 0 && stage < 3 ? stages[stage] : "";
        numberCell(0, row, 2, sqlite3_column_int64(rows, 0));
        textCell(1, row, 2, (const unsigned char*)categoryText, strlen(categoryText));
        /* Text columns pass their byte length from sqlite3_column_bytes, so escaping works over
           the stored bytes without relying on a terminator. */
        textCell(2, row, 2, sqlite3_column_text(rows, 2), (size_t)sqlite3_column_bytes(rows, 2));
        textCell(3, row, 3, sqlite3_column_text(rows, 3), (size_t)sqlite3_column_bytes(rows, 3));
        textCell(4, row, 2, (const unsigned char*)stageText, strlen(stageText));
        numberCell(5, row, 2, sqlite3_column_int64(rows, 5));
        for (int c = 6; c < 10; c++)
            dateCell(c, row, (const char*)sqlite3_column_text(rows, c));
        str("</row>");
    }
    str("</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
        "header=\"0.3\" footer=\"0.3\"/></worksheet>");
    /* The sheet must be closed before the central directory, which needs every entry's final CRC
       and sizes. */
    endPart();
    finishZip();
    sqlite3_finalize(rows);
    sqlite3_close(db);
    /* fclose can report a late error for buffered data, so its failure ends the run before any
       time is printed. */
    if (fclose(out) != 0)
        fail("close");

    clock_gettime(CLOCK_MONOTONIC, &end);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    printf("%.6f %.6f %ld %ld\n",
           (double)(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9,
           (double)(cpuEnd.tv_sec - cpuStart.tv_sec) + (cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e9,
           before, peakKb());
    return 0;
}
