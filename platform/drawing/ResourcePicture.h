#pragma once

#include <gdkmm/pixbuf.h>
#include <string>

// A picture shipped beside the program, by its file name; none when it is missing or cannot be
// read as a picture.
Glib::RefPtr<Gdk::Pixbuf> LoadResourcePicture(const std::string& fileName);
