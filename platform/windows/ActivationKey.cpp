/*
 * Masks the key event's state down to Shift, Ctrl, Alt and Super, so lock keys and mouse buttons
 * never count as modifiers. IsActivationKey refuses any key held with one of those four and
 * accepts only the five Space and Enter key values.
 */
#include "platform/windows/ActivationKey.h"

#include <gdk/gdkkeysyms.h>

GdkModifierType HeldModifiers(const GdkEventKey* event) {
    return static_cast<GdkModifierType>(
        event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK));
}

bool HasModifier(const GdkEventKey* event) {
    return HeldModifiers(event) != 0;
}

bool IsActivationKey(const GdkEventKey* event) {
    if (HasModifier(event))
        return false;
    switch (event->keyval) {
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return true;
    default:
        return false;
    }
}
