#include "support/PrivateDisplay.h"

#include <cstdlib>

PrivateDisplay::PrivateDisplay()
    : server_({"Xvfb", "-displayfd", "{fd}", "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
               "-noreset"}) {
    // Xvfb writes the number it chose once it accepts connections.
    if (!server_.ReadyLine().empty())
        name_ = ":" + server_.ReadyLine();
}

void PrivateDisplay::MakeDefault() const {
    setenv("DISPLAY", name_.c_str(), 1);
}
