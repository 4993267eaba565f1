#pragma once

#include <glib-object.h>

// The type of a flat push button's accessible object: a push button that offers assistive
// technologies one action, "click", which presses the button as a mouse click does. The action
// is refused while the button is disabled, and it leaves the keyboard focus where it is. The
// action names the key that presses the button, when it has one.
namespace FlatButtonAccessible {

GType Type();

} // namespace FlatButtonAccessible
