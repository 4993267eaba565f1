#include "app/Startup.h"

#include "app/App.h"
#include "components/ZipEngineHandle.h"
#include "platform/host/PluginHost.h"
#include "platform/system/IoError.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventLoop.h"
#include "platform/windows/Platform.h"
#include "platform/windows/SessionEnd.h"
#include "platform/windows/SingleInstance.h"
#include "store/DataFolder.h"
#include "store/FileTypeGroups1.h"
#include "ui/MainMenuBar.h"
#include "ui/NotesWindow.h"

#include <exception>
#include <string>

namespace {

// The application ids of the program's copies, one per data folder, begin with this.
const char* const ApplicationIdStem = "com.BrevantSoftware.Varozora";

} // namespace

int _Main() {
    try {
        _EarlyStartup();
        // Before the claim: its message may be up when the session ends, and nobody is there to
        // answer it then.
        SessionEnd::Watch(&_EndSession);
        if (!_ClaimDataFolder() || SessionEnd::Ending())
            return 0;
        App& app = App::Instance();
        app.Open(&_LateStartup);
        return app.RunEventLoop();
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
        return 1;
    }
}

void _EarlyStartup() {
    // GTK scales for high-resolution displays and follows the desktop's dark style by itself;
    // bringing it up also gives the controls their sizes and the program its global style.
    InitPlatform();
    _BindPlugins();
    _InitFileTypes();
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
}

bool _ClaimDataFolder() {
    std::string folder;
    try {
        folder = DataFolder::Locate().NativePath();
    } catch (const IoError&) {
        return true; // the load meets the same folder and reports it
    }
    const auto mainWindow = []() -> Gtk::Window* { return Window::Find<NotesWindow>(); };
    switch (SingleInstance::Claim(folder, ApplicationIdStem, mainWindow)) {
    case SingleInstance::Outcome::First:
        return true;
    case SingleInstance::Outcome::Unguarded:
        // Said at every such start: the user may have started the other copy first, or may
        // start one later, and only the user can tell.
        ShowMessage("Brevant Varozora cannot rule out that another copy of it is already working "
                    "with the notes in \u201C" +
                    folder +
                    "\u201D: no lock for that folder could be taken. Two copies would write over "
                    "each other\u2019s notes; if another copy is open, close this one.");
        return true;
    case SingleInstance::Outcome::OtherBroughtToFront:
        return false;
    case SingleInstance::Outcome::OtherRunning:
        ShowMessage("Brevant Varozora is already running with its notes in \u201C" + folder +
                    "\u201D; this copy closes, so that neither copy writes over the other\u2019s "
                    "notes.");
        return false;
    }
    return false;
}

void _EndSession() {
    NotesWindow* window = Window::Find<NotesWindow>();
    if (!window) {
        App::Instance().QuitApplication(0);
    } else if (!window->IsClosed()) {
        CloseWindow(*window); // its closing event writes the notes and the settings, then quits
    } else if (SessionEnd::DisplayLost()) {
        // The display went while the closing showed a message, and that closing never resumes:
        // its steps run again, their messages going to the terminal now.
        window->Event_Closing();
    } else {
        // A signal while the closing shows a message: nobody may be there to answer it, so the
        // message ends, and the closing goes on with its further messages on the terminal.
        EventLoop::QuitAll();
    }
}

void _BindPlugins() {
    // The type library comes first: the compression library finds ZipEngineHandle by name.
    ZipEngineHandle::Register();
    // A missing compression library leaves only the XLSX export without its engine.
    PluginHost::Instance().LoadProgramPlugins();
}

void _InitFileTypes() {
    FileTypeGroups1::_Initialize();
}

void _NewAppInstance() {
    // Made once and kept to the end of the process, past the event loop, like its windows.
    auto* app = new App();
    AppVersion version;
    version.Major = 1;
    version.Minor = 5;
    version.Patch = 1;
    version.NonRelease = 0;
    version.StageCode = 3;
    version.RightsText = "Brevant Software, December 2026";
    version.VersionText = "1.5.1.0";
    app->SetVersion(version);
    app->SetMenuBar(&MainMenuBar::Instance());
}

void _ApplicationAddMenuHandlers() {}

void _LateStartup() {
    _MakeDefaultView();
}

void _MakeDefaultView() {
    NotesWindow::Instance();
}
