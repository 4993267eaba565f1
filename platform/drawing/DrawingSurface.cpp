#include "platform/drawing/DrawingSurface.h"

#include "platform/windows/Platform.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>
#include <pangomm/fontdescription.h>
#include <pangomm/init.h>

namespace {

// The desktop's own interface font, when GTK is running; pango's default otherwise.
Pango::FontDescription SystemFont() {
    GtkSettings* settings = PlatformReady() ? gtk_settings_get_default() : nullptr;
    if (settings) {
        gchar* name = nullptr;
        g_object_get(settings, "gtk-font-name", &name, nullptr);
        if (name) {
            Pango::FontDescription font(name);
            g_free(name);
            return font;
        }
    }
    return Pango::FontDescription("Sans 10");
}

} // namespace

DrawingSurface::DrawingSurface(Cairo::RefPtr<Cairo::Context> context, double width, double height)
    : context_(std::move(context)), width_(width), height_(height) {
    // Reports draw without any window, so pangomm may not have been set up by GTK yet. Once per
    // process: each call registers pangomm's types again in a table of glibmm's that only grows,
    // and lists and buttons make a surface for every cell and every repaint.
    static const bool pangoReady = (Pango::init(), true);
    (void)pangoReady;
}

void DrawingSurface::UseColour() {
    context_->set_source_rgb(colour_.Red / 255.0, colour_.Green / 255.0, colour_.Blue / 255.0);
}

void DrawingSurface::FillArea(double x, double y, double width, double height) {
    context_->save();
    UseColour();
    context_->rectangle(x, y, width, height);
    context_->fill();
    context_->restore();
}

void DrawingSurface::StrokeLine(double x1, double y1, double x2, double y2) {
    context_->save();
    UseColour();
    context_->set_line_width(penSize_);
    context_->move_to(x1, y1);
    context_->line_to(x2, y2);
    context_->stroke();
    context_->restore();
}

Pango::FontDescription DrawingSurface::CurrentFont() {
    if (!systemFont_)
        systemFont_ = std::make_unique<Pango::FontDescription>(SystemFont());
    Pango::FontDescription font = *systemFont_;
    if (!fontName_.empty()) {
        // A named font is that font alone: the desktop font's slant or width must not reach a
        // printed or PDF page. Only its size stays, for a surface that names no size.
        Pango::FontDescription named;
        named.set_family(fontName_);
        if (font.get_size_is_absolute())
            named.set_absolute_size(font.get_size());
        else
            named.set_size(font.get_size());
        font = named;
    }
    if (fontSize_ > 0)
        font.set_absolute_size(fontSize_ * Pango::SCALE);
    font.set_weight(bold_ ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL);
    return font;
}

Glib::RefPtr<Pango::Layout> DrawingSurface::MakeLayout(const std::string& text, double wrapWidth) {
    // One layout serves every text: making a layout makes a pango context, which costs more than
    // laying out a line. The font is set again only when it changed.
    if (!layout_) {
        layout_ = Pango::Layout::create(context_);
    } else {
        // The context may have been moved or scaled since the last text; layouts made on it
        // notice and lay themselves out again.
        pango_cairo_update_layout(context_->cobj(), layout_->gobj());
    }
    if (wrapWidth <= 0 && text.size() <= kShortText)
        return ShortTextLayout(text);

    const LayoutFont wanted{fontName_, fontSize_, bold_};
    if (!layoutFont_ || !(*layoutFont_ == wanted)) {
        layout_->set_font_description(CurrentFont());
        layoutFont_ = wanted;
    }
    PangoLayout* layout = layout_->gobj();
    if (wrapWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(wrapWidth * Pango::SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(layout, -1);
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout_;
}

Glib::RefPtr<Pango::Layout> DrawingSurface::ShortTextLayout(const std::string& text) {
    if (shortTextsFont_.Name != fontName_ || shortTextsFont_.Size != fontSize_ ||
        shortTexts_.size() >= kShortTextsKept) {
        shortTexts_.clear();
        shortTextsFont_ = {fontName_, fontSize_, false};
    }
    std::string key(1, bold_ ? 'b' : 'p');
    key += text;
    Glib::RefPtr<Pango::Layout>& layout = shortTexts_[key];
    if (!layout) {
        layout = Pango::Layout::create(layout_->get_context());
        layout->set_font_description(CurrentFont());
        pango_layout_set_text(layout->gobj(), text.c_str(), -1);
    }
    return layout;
}

void DrawingSurface::PaintText(const std::string& text, double x, double y, double wrapWidth) {
    auto layout = MakeLayout(text, wrapWidth);
    context_->save();
    UseColour();
    context_->move_to(x, y);
    layout->show_in_cairo_context(context_);
    context_->restore();
}

double DrawingSurface::TextLineHeight() {
    auto layout = MakeLayout("Xg", 0);
    int width, height;
    layout->get_pixel_size(width, height);
    return height;
}

double DrawingSurface::MeasureWidth(const std::string& text) {
    auto layout = MakeLayout(text, 0);
    Pango::Rectangle ink, logical;
    layout->get_extents(ink, logical);
    return static_cast<double>(logical.get_width()) / Pango::SCALE;
}

double DrawingSurface::WrappedTextHeight(const std::string& text, double wrapWidth) {
    auto layout = MakeLayout(text, wrapWidth);
    Pango::Rectangle ink, logical;
    layout->get_extents(ink, logical);
    return static_cast<double>(logical.get_height()) / Pango::SCALE;
}

std::vector<std::string> DrawingSurface::WrappedLines(const std::string& text, double wrapWidth) {
    auto layout = MakeLayout(text, wrapWidth);
    // Pango's own copy, in case it had to mend the text's encoding.
    const std::string laidOut = layout->get_text();
    std::vector<std::string> lines;
    for (int i = 0; i < layout->get_line_count(); ++i) {
        auto line = layout->get_line(i);
        lines.push_back(laidOut.substr(line->get_start_index(), line->get_length()));
    }
    return lines;
}

void DrawingSurface::NewPage() {
    context_->show_page();
}
