#pragma once

#include <gdk/gdk.h>

// Whether the key, without Shift, Ctrl, Alt or Super, is Space or Return (of either keyboard
// part): the keys that press, open or pick what has the focus.
bool IsActivationKey(const GdkEventKey* event);

// Which of Shift, Ctrl, Alt and Super are held with the key; locks and mouse buttons are left out,
// so Caps Lock or Num Lock never turn a key into another shortcut.
GdkModifierType HeldModifiers(const GdkEventKey* event);

// Whether Shift, Ctrl, Alt or Super is held with the key: such a key is a shortcut, not a move.
bool HasModifier(const GdkEventKey* event);
