#pragma once

namespace Gtk {
class Button;
}

// Push buttons whose caption always shows whole. A window design may give a caption a size that
// the desktop's font draws wider than the button (a bold caption in another font, or another
// theme's padding); rather than cut or spill it, the caption is drawn in the largest size that
// still fits, so the button keeps its place and size.
namespace FittedCaption {

// Sets the button's caption font (as Style::SetFont) to `points`. Whenever the button is given its
// size and the caption does not fit inside it, the button first narrows its side padding and then
// takes the largest whole size below `points` at which the caption fits.
void Keep(Gtk::Button& button, double points, bool bold);

} // namespace FittedCaption
