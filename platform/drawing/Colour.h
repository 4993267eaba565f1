#pragma once

#include <gdkmm/rgba.h>

// An opaque colour given as 0-255 channels, the way window designs and paint handlers name them.
struct Colour {
    int Red = 0;
    int Green = 0;
    int Blue = 0;

    Gdk::RGBA ToRgba() const {
        Gdk::RGBA rgba;
        rgba.set_rgba(Red / 255.0, Green / 255.0, Blue / 255.0, 1.0);
        return rgba;
    }

    // "rgb(r,g,b)" for style sheets.
    std::string Css() const {
        return "rgb(" + std::to_string(Red) + "," + std::to_string(Green) + "," +
               std::to_string(Blue) + ")";
    }

    bool operator==(const Colour& other) const {
        return Red == other.Red && Green == other.Green && Blue == other.Blue;
    }
    bool operator!=(const Colour& other) const { return !(*this == other); }
};
