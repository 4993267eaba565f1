#pragma once

#include "platform/drawing/DrawingSurface.h"

// A sheet of paper, printed or in a PDF document, measured in points. Its text starts in the
// document font rather than the desktop's interface font, so a page looks the same whatever the
// screen's settings, and NewPage ends the sheet and starts a fresh one.
class PaperSurface : public DrawingSurface {
public:
    static constexpr const char* DocumentFontName = "Sans";
    static constexpr double DocumentFontSize = 10;

    PaperSurface(Cairo::RefPtr<Cairo::Context> context, double width, double height);
};
