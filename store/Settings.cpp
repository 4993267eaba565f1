#include "store/Settings.h"

#include "platform/system/IoError.h"
#include "platform/system/ReplacingTextWriter.h"
#include "platform/system/Text.h"
#include "platform/system/TextReader.h"
#include "store/DataFolder.h"
#include "store/ReplacedFile.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

std::string Report(const char* prefix, const IoError& error) {
    return prefix + std::string(error.what()) + " (" + IntegerText(error.Number()) + ")";
}

} // namespace

SettingsRead Settings::Read() {
    try {
        return Read(DataFolder::SettingsFile());
    } catch (const IoError& error) {
        return {std::nullopt, DataFolder::CreateFailedPrefix + std::string(error.what())};
    }
}

SettingsRead Settings::Read(const FileLocation& file) {
    // A file in a folder that cannot be searched is there all the same: opening it says why it
    // cannot be read.
    struct stat status;
    if (::stat(file.NativePath().c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return {};
    try {
        TextReader reader = OpenTextReader(file);
        if (reader.AtEnd())
            return {};
        // As the bytes are: a name the user leaves alone is written back unchanged.
        return {TrimText(reader.ReadLineBytes()), std::nullopt};
    } catch (const IoError& error) {
        return {std::nullopt, Report("Error reading settings: ", error)};
    }
}

std::optional<std::string> Settings::Write(const std::string& name) {
    try {
        return Write(DataFolder::SettingsFile(), name);
    } catch (const IoError& error) {
        return Report("Error saving notes: ", error);
    }
}

std::optional<std::string> Settings::Write(const FileLocation& file, const std::string& name) {
    try {
        // The old file stays whole until the new one is complete: a write that fails (a full
        // disk) must not leave an empty file and so lose the name.
        // In the program's own pattern: one left by a kill is found and cleared at the next
        // start, also beside the file a link names.
        ReplacingTextWriter writer(file, ReplacedFile::OwnMark);
        writer.WriteLine(TrimText(name));
        writer.Commit();
        return std::nullopt;
    } catch (const IoError& error) {
        return Report("Error saving notes: ", error);
    }
}
