#pragma once

namespace Gtk {
class Button;
}

// Push buttons whose caption always shows whole. A window design may give a caption a size that
// the desktop's font draws wider than the button (a bold caption in another font, or another
// theme's padding); rather than cut or spill it, the caption is drawn in the largest size that
// still fits, so the button keeps its place and size.
namespace FittedCaption {

// Sets the button's caption font (as Style::SetFont) to `points`, or to the largest size below it,
// in whole points, at which the caption fits inside the button; checked again whenever the button
// is given its size.
void Keep(Gtk::Button& button, double points, bool bold);

} // namespace FittedCaption
