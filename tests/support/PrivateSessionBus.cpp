/*
 * Starts a dbus-daemon whose printed bus address becomes the helper's ready line.
 */
#include "support/PrivateSessionBus.h"

PrivateSessionBus::PrivateSessionBus()
    : daemon_({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address={fd}"}) {}
