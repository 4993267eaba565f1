#include "platform/drawing/OffscreenPicture.h"

#include <algorithm>

namespace {

// Text is measured as a document page lays it out, without snapping its metrics to whole pixels,
// so that what the picture measures is what a PDF page draws.
Cairo::RefPtr<Cairo::Context> DocumentContext(const Cairo::RefPtr<Cairo::ImageSurface>& image) {
    auto context = Cairo::Context::create(image);
    Cairo::FontOptions options;
    options.set_hint_metrics(Cairo::HINT_METRICS_OFF);
    options.set_hint_style(Cairo::HINT_STYLE_NONE);
    context->set_font_options(options);
    return context;
}

} // namespace

OffscreenPicture::OffscreenPicture(int width, int height)
    : image_(Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, std::max(width, 1),
                                         std::max(height, 1))),
      graphics_(DocumentContext(image_), image_->get_width(), image_->get_height()) {}
