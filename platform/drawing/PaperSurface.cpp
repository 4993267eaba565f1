/*
 * Starts every paper surface in the document font and size, not the desktop's.
 */
#include "platform/drawing/PaperSurface.h"

PaperSurface::PaperSurface(Cairo::RefPtr<Cairo::Context> context, double width, double height)
    : DrawingSurface(std::move(context), width, height) {
    SetFontName(DocumentFontName);
    SetFontSize(DocumentFontSize);
}
