#pragma once

#include <memory>
#include <string>

// The desktop's default web browser, behind a seam so tests can see what would be opened
// without starting one.
class Browser {
public:
    virtual ~Browser() = default;

    // Asks the desktop to show the address; whether that worked is not reported.
    virtual void Open(const std::string& address) = 0;

    // The browser in use: the desktop's unless another has been installed.
    static Browser& Current();
    // Replaces the browser in use and gives back the previous one.
    static std::unique_ptr<Browser> Install(std::unique_ptr<Browser> browser);
};

void OpenInBrowser(const std::string& address);
