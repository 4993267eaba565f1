/* The PDF report's peer for bench/reports: cairo and pango alone, with no framework and one
 * layout for everything, reading the same rows and drawing the same texts at the same places on
 * US Letter pages (the program's page header and note blocks, dates after their labels).
 * Usage: bench_pdf_peer <database> <query> <owner> <output.pdf> */

#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Page size and margins in PDF points, 72 to the inch: 612 by 792 is US Letter and 36 is a
   half-inch margin, so the text area is 540 points wide and ends 756 points down. */
static const double kMargin = 36, kWidth = 612, kHeight = 792;

/* Drawing state shared by every helper and set up once in main before any of them runs; the one
   layout is reused, so each SetText replaces the text, font and wrap width left by the call
   before. */
static cairo_t* cr;
static PangoLayout* layout;
static PangoFontDescription *plain, *bold;

static void SetText(const char* text, int boldText, double wrap) {
    pango_layout_set_font_description(layout, boldText ? bold : plain);
    /* Pango widths are in its own units, 1024 to the point, so a wrap of 540 becomes 552960; -1
       turns wrapping off for single-line labels. */
    pango_layout_set_width(layout, wrap > 0 ? (int)(wrap * PANGO_SCALE) : -1);
    pango_layout_set_text(layout, text, -1);
}

static void Paint(const char* text, int boldText, double x, double y, double wrap) {
    SetText(text, boldText, wrap);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
}

static double Width(const char* text, int boldText) {
    PangoRectangle logical;
    SetText(text, boldText, 0);
    pango_layout_get_extents(layout, NULL, &logical);
    return (double)logical.width / PANGO_SCALE;
}

/* The page number is right-aligned by subtracting its measured width from the right margin, e.g. a
   width of 40 puts it at x = 536; the rule sits 4 points below the text height passed in. */
static void Header(const char* title, long page, double textHeight) {
    char number[32];
    Paint(title, 1, kMargin, kMargin, 0);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, kMargin, kMargin + textHeight + 4);
    cairo_line_to(cr, kWidth - kMargin, kMargin + textHeight + 4);
    cairo_stroke(cr);
    snprintf(number, sizeof number, "Page %ld", page);
    Paint(number, 0, kWidth - kMargin - Width(number, 0), kMargin, 0);
}

/* SQL NULL columns come back as a null pointer; an empty string takes its place so the drawing
   calls always get a string. */
static const char* Text(sqlite3_stmt* row, int column) {
    const char* text = (const char*)sqlite3_column_text(row, column);
    return text ? text : "";
}

int main(int argc, char** argv) {
    static const char* categories[] = {"Idea", "Task", "Reminder", "Note", "Project"};
    static const char* stages[] = {"Waiting", "In Varozora", "Done"};
    sqlite3* db;
    sqlite3_stmt* row;
    cairo_surface_t* pdf;
    char title[1024], number[32];
    int width, height;
    long page = 1;
    double lineHeight, top, y, wPri, wCat, wTitle, wStage, wVar, wEntry, wDue, wStarted, wDone;

    /* A wrong argument count, an unopenable database or a query that does not compile ends the run
       with 1 before the PDF is created. */
    if (argc != 5 || sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK ||
        sqlite3_prepare_v2(db, argv[2], -1, &row, NULL) != SQLITE_OK)
        return 1;
    pdf = cairo_pdf_surface_create(argv[4], kWidth, kHeight);
    cr = cairo_create(pdf);
    layout = pango_cairo_create_layout(cr);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    plain = pango_font_description_from_string("Sans");
    pango_font_description_set_absolute_size(plain, 10 * PANGO_SCALE);
    bold = pango_font_description_copy(plain);
    pango_font_description_set_weight(bold, PANGO_WEIGHT_BOLD);

    /* One line's height is measured from a capital and a descender; lineHeight adds 4 points of
       leading, and the first block starts two lines below the top margin, e.g. height 12 gives
       lineHeight 16 and top 68. */
    SetText("Xg", 0, 0);
    pango_layout_get_pixel_size(layout, &width, &height);
    lineHeight = height + 4;
    top = kMargin + 2 * lineHeight;
    wPri = Width("Pri:", 1), wCat = Width("Cat:", 1), wTitle = Width("Title:", 1);
    wStage = Width("Stage:", 1), wVar = Width("Varozora:", 1), wEntry = Width("Entry:", 1);
    wDue = Width("Due:", 1), wStarted = Width("Started:", 1), wDone = Width("Completed:", 1);
    snprintf(title, sizeof title, "%s Varozora Report", argv[3]);
    Header(title, page, height);
    y = top;

    while (sqlite3_step(row) == SQLITE_ROW) {
        const long category = (long)sqlite3_column_int64(row, 1);
        const long stage = (long)sqlite3_column_int64(row, 4);
        PangoRectangle logical;
        double details, x;

        /* The details are wrapped to the 540-point text width and measured before anything is
           drawn, so the block's full height is known for the page-break test; a short or empty
           text still counts as one line. */
        SetText(Text(row, 3), 0, kWidth - 2 * kMargin);
        pango_layout_get_extents(layout, NULL, &logical);
        details = (double)logical.height / PANGO_SCALE;
        if (details < lineHeight)
            details = lineHeight;
        /* A block needs its first line, the details, two more lines and the gap after its rule;
           with lineHeight 16 and one-line details that is 80 points, so a new page starts once y
           passes 676. The y > top test keeps a block taller than a page on the page it starts, so
           each page takes at least one block. */
        if (y > top && y + 4 * lineHeight + details > kHeight - kMargin) {
            cairo_show_page(cr);
            Header(title, ++page, height);
            y = top;
        }
        cairo_move_to(cr, kMargin, y + lineHeight);
        pango_cairo_show_layout(cr, layout); /* the details, laid out once */

        Paint("Pri:", 1, kMargin, y, 0);
        snprintf(number, sizeof number, "%lld", (long long)sqlite3_column_int64(row, 0));
        x = kMargin + wPri + 8;
        Paint(number, 0, x, y, 0);
        x += Width(number, 0) + 16;
        Paint("Cat:", 1, x, y, 0);
        /* Category codes outside 0 to 4 print as an empty value rather than indexing past the
           table. */
        Paint(category >= 0 && category < 5 ? categories[category] : "", 0, x + wCat + 8, y, 0);
        Paint("Title:", 1, 286, y, 0);
        Paint(Text(row, 2), 0, 286 + wTitle + 8, y, 0);

        y += lineHeight + details;
        Paint("Stage:", 1, 36, y, 0);
        Paint(stage >= 0 && stage < 3 ? stages[stage] : "", 0, 36 + wStage + 8, y, 0);
        Paint("Varozora:", 1, 156, y, 0);
        snprintf(number, sizeof number, "%lld%%", (long long)sqlite3_column_int64(row, 5));
        Paint(number, 0, 156 + wVar + 8, y, 0);
        Paint("Entry:", 1, 316, y, 0);
        Paint(Text(row, 6), 0, 316 + wEntry + 8, y, 0);
        Paint("Due:", 1, 466, y, 0);
        Paint(Text(row, 7), 0, 466 + wDue + 8, y, 0);

        y += lineHeight;
        Paint("Started:", 1, 36, y, 0);
        Paint(Text(row, 8), 0, 36 + wStarted + 8, y, 0);
        Paint("Completed:", 1, 256, y, 0);
        Paint(Text(row, 9), 0, 256 + wDone + 8, y, 0);

        y += lineHeight;
        cairo_set_line_width(cr, 0.5);
        cairo_move_to(cr, kMargin, y);
        cairo_line_to(cr, kWidth - kMargin, y);
        cairo_stroke(cr);
        y += lineHeight;
    }
    g_object_unref(layout);
    cairo_destroy(cr);
    /* Finishing the surface writes the rest of the PDF; a failed write shows only in the surface
       status, which becomes exit code 1. */
    cairo_surface_finish(pdf);
    if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS)
        return 1;
    cairo_surface_destroy(pdf);
    sqlite3_finalize(row);
    sqlite3_close(db);
    return 0;
}
