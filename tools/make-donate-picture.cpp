// Draws resources/DonatePayPal.png, the donation picture of the About window.
// Build and run from the repository's root when the picture is to change:
//   g++ -std=c++17 tools/make-donate-picture.cpp $(pkg-config --cflags --libs pangocairo) \
//       -o /tmp/make-donate-picture && /tmp/make-donate-picture resources/DonatePayPal.png
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <pango/pangocairo.h>

namespace {

const int kWidth = 190;
const int kHeight = 105;

void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Heart(cairo_t* cr, double cx, double cy, double size) {
    cairo_move_to(cr, cx, cy + size * 0.9);
    cairo_curve_to(cr, cx - size * 1.4, cy - size * 0.1, cx - size * 0.6, cy - size * 1.1, cx,
                   cy - size * 0.35);
    cairo_curve_to(cr, cx + size * 0.6, cy - size * 1.1, cx + size * 1.4, cy - size * 0.1, cx,
                   cy + size * 0.9);
    cairo_close_path(cr);
}

// `markup` is Pango markup, so one line can carry several colours.
void CentredText(cairo_t* cr, const char* markup, const char* font, double centreX, double top) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_markup(layout, markup, -1);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    cairo_move_to(cr, centreX - width / 2.0, top);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(description);
    g_object_unref(layout);
}

} // namespace

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "DonatePayPal.png";
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);

    // A golden button face with a soft top-to-bottom shade and a darker rim.
    RoundedRectangle(cr, 4, 8, kWidth - 8, 58, 29);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, 8, 0, 66);
    cairo_pattern_add_color_stop_rgb(face, 0, 1.0, 0.85, 0.40);
    cairo_pattern_add_color_stop_rgb(face, 1, 0.98, 0.70, 0.15);
    cairo_set_source(cr, face);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(face);
    cairo_set_source_rgb(cr, 0.80, 0.55, 0.10);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    cairo_set_source_rgb(cr, 0.78, 0.12, 0.20);
    Heart(cr, 34, 36, 12);
    cairo_fill(cr);

    cairo_set_source_rgb(cr, 0.05, 0.16, 0.40);
    CentredText(cr, "Donate", "Sans Bold 20", 110, 20);

    // The payment service's name under the button, as plain lettering.
    CentredText(cr, "<span color='#003087'>Pay</span><span color='#009cde'>Pal</span>",
                "Sans Bold Italic 15", kWidth / 2.0, 72);

    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, out);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s: %s\n", out, cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
