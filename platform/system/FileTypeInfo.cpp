/*
 * Splits the ";"-separated Extensions field into dotted extensions. That list is used both to
 * build dialog patterns and to test file names by suffix.
 */
#include "platform/system/FileTypeInfo.h"

#include <glib.h>

namespace {

std::vector<std::string> ExtensionList(const std::string& extensions) {
    std::vector<std::string> list;
    std::size_t start = 0;
    // The `<=` lets an empty piece after a final ";" be reached, where it is skipped.
    while (start <= extensions.size()) {
        const std::size_t end = extensions.find(';', start);
        std::string one = extensions.substr(start, end == std::string::npos ? end : end - start);
        // Tolerate blanks and a missing dot in hand-written lists.
        while (!one.empty() && one.front() == ' ')
            one.erase(0, 1);
        while (!one.empty() && one.back() == ' ')
            one.pop_back();
        if (!one.empty())
            list.push_back(one.front() == '.' ? one : "." + one);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return list;
}

} // namespace

std::vector<std::string> FileTypeInfo::Patterns() const {
    std::vector<std::string> patterns;
    for (const std::string& extension : ExtensionList(Extensions))
        patterns.push_back("*" + extension);
    return patterns;
}

bool FileTypeInfo::Matches(const std::string& fileName) const {
    for (const std::string& extension : ExtensionList(Extensions)) {
        // A name no longer than the extension cannot match, so ".html" on its own is not counted.
        if (fileName.size() <= extension.size())
            continue;
        const std::string tail = fileName.substr(fileName.size() - extension.size());
        // Compares ASCII case-blind, so "PAGE.HTM" matches ".htm".
        if (g_ascii_strcasecmp(tail.c_str(), extension.c_str()) == 0)
            return true;
    }
    return false;
}
