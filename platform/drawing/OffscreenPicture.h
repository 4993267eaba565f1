#pragma once

#include "platform/drawing/DrawingSurface.h"

#include <cairomm/surface.h>

// A picture in memory that is never shown; its surface measures text (and may draw) without any
// window, printer or document.
class OffscreenPicture {
public:
    // At least one pixel either way.
    OffscreenPicture(int width, int height);
    OffscreenPicture(const OffscreenPicture&) = delete;
    OffscreenPicture& operator=(const OffscreenPicture&) = delete;

    DrawingSurface& Graphics() { return graphics_; }

private:
    Cairo::RefPtr<Cairo::ImageSurface> image_;
    DrawingSurface graphics_;
};
