#pragma once

// The program's start-up, in the order the steps must run: the platform and its plug-ins, the
// file types, the application object; then its opening event (notes, then settings) and only
// after that the main window, which fills its list from the loaded notes.

// Runs the whole start-up and the event loop; answers the exit code.
int _Main();
void _EarlyStartup();
// One copy of the program per data folder: answers false when another copy already works there
// (it was brought to the front, or the user was told); nothing has been written then.
bool _ClaimDataFolder();
// A termination signal or the end of the session: the main window closes as if the user had
// closed it (notes and settings written, exit code 0).
void _EndSession();
// The plug-in host binds the program's plug-in libraries here.
void _BindPlugins();
void _InitFileTypes();
void _NewAppInstance();
void _ApplicationAddMenuHandlers();
void _LateStartup();
void _MakeDefaultView();
