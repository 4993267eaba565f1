#pragma once

#include <string>
#include <vector>

// A kind of file, described for the file dialogs that filter by it. The dialogs use the display
// name and the extensions; the other fields are carried for completeness of the description.
struct FileTypeInfo {
    std::string DisplayName;
    // Each with its leading dot, several separated by ";": ".html;.htm".
    std::string Extensions;
    std::string MimeType;
    std::string MacType;    // four characters
    std::string MacCreator; // four characters
    std::string UniformTypeIdentifier;
    std::string ConformsTo; // entries separated by ", "
    bool Imported = false;

    // The extensions as file-name patterns: ".html;.htm" gives "*.html" and "*.htm".
    std::vector<std::string> Patterns() const;
    // Whether a file of this name has one of the extensions, ignoring letter case.
    bool Matches(const std::string& fileName) const;
};
