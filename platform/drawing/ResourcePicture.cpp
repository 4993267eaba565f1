/*
 * Loads a picture from the executable's own folder, answering an empty pointer when GDK raises a
 * Glib error.
 */
#include "platform/drawing/ResourcePicture.h"

#include "platform/system/Locations.h"

Glib::RefPtr<Gdk::Pixbuf> LoadResourcePicture(const std::string& fileName) {
    const FileLocation file = ExecutableLocation().Parent().Child(fileName);
    try {
        return Gdk::Pixbuf::create_from_file(file.NativePath());
    } catch (const Glib::Error&) {
        return {};
    }
}
