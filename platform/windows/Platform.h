#pragma once

#include <exception>

// Brings up GTK once per process. Tests of windows call it from their fixtures; the program
// calls it during early start-up. Throws std::runtime_error when there is no display.
void InitPlatform();

// Whether InitPlatform has succeeded in this process.
bool PlatformReady();

// The platform's handling of an error that no operation of the program caught: the user sees
// it in a message box and the program goes on.
void ReportUnhandledError(const std::exception& error);
