#pragma once

#include "support/HelperProcess.h"

#include <string>

// A D-Bus session bus of the test's own (a fresh dbus-daemon), so programs the test starts find
// each other on it whether or not the machine has a session bus, and no other test's programs.
// The daemon ends with the object, or with the test process.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // The bus address for DBUS_SESSION_BUS_ADDRESS; empty when the daemon did not start.
    const std::string& Address() const { return daemon_.ReadyLine(); }

private:
    HelperProcess daemon_;
};
