#pragma once

#include <functional>
#include <string>

namespace Gtk {
class Window;
}

// One running copy of the program per folder: two copies working on the same files would each
// write back what they hold and drop what the other wrote.
//
// Usage, after the platform is up and before anything is read or written:
//     switch (SingleInstance::Claim(folder, "com.example.Program", [] { return mainWindow; }))
// The first copy locks the folder for the rest of its run and answers on the session bus under
// an application id made from `idStem` and the folder. A later start on the same folder asks the
// first copy (over the bus) to bring the window `windowToFront` names to the front (raised, and
// given the keyboard focus: the user has just asked for it), or, where there is no session bus,
// only learns from the lock that the folder is in use. It writes nothing either way. A folder that
// cannot be locked itself is locked through a file named after it in $XDG_RUNTIME_DIR, in the
// user's cache folder and in a private folder of the user's in the temporary folder; where none of
// them can hold it, the start learns that a second copy cannot be ruled out.
class SingleInstance {
public:
    enum class Outcome {
        First,               // this copy runs; the folder is locked
        Unguarded,           // this copy runs, but nothing could lock the folder
        OtherBroughtToFront, // another copy runs on the folder and was asked to come forward
        OtherRunning,        // another copy runs on the folder and could not be reached
    };

    static Outcome Claim(const std::string& folder, const std::string& idStem,
                         std::function<Gtk::Window*()> windowToFront);

    // The application id under which the copy of that folder answers.
    static std::string ApplicationId(const std::string& folder, const std::string& idStem);
};
