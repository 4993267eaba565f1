/*
 * Parses member declarations such as "Read(count: Integer, text: Text) -> Boolean" into the name,
 * the parameter type words and the result word. It also builds the case-folded key
 * "read(integer,text)->boolean" that lookups compare.
 */
#include "platform/host/HostSignature.h"

#include <glib.h>

namespace {

std::string Trimmed(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    // g_ascii_isspace ignores the locale, like HostFoldCase.
    while (begin < end && g_ascii_isspace(text[begin]))
        ++begin;
    while (end > begin && g_ascii_isspace(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

bool IsWord(const std::string& word) {
    if (word.empty())
        return false;
    for (char c : word) {
        if (!g_ascii_isalnum(c) && c != '_')
            return false;
    }
    return true;
}

} // namespace

std::string HostFoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        c = g_ascii_tolower(c); // not the locale's: Turkish would keep an "I"
    return folded;
}

HostSignature HostSignature::Parse(std::string_view declaration) {
    HostSignature signature;
    // The first ( and first ) bound the parameters; a second ) lands in the rest and fails the ->
    // check.
    const size_t open = declaration.find('(');
    const size_t close = declaration.find(')');
    // An early return leaves valid false without clearing fields already filled, so callers must
    // test valid.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return signature;
    signature.name = Trimmed(declaration.substr(0, open));
    if (!IsWord(signature.name))
        return signature;

    const std::string parameters = Trimmed(declaration.substr(open + 1, close - open - 1));
    if (!parameters.empty()) {
        size_t start = 0;
        while (true) {
            const size_t comma = parameters.find(',', start);
            std::string parameter = parameters.substr(
                start, comma == std::string::npos ? std::string::npos : comma - start);
            // The type follows the colon, or the whole piece is the type when no name is given; an
            // empty piece, as in "F(a: Integer,)", is not a word and fails the parse.
            const size_t colon = parameter.find(':');
            std::string type =
                Trimmed(colon == std::string::npos ? parameter : parameter.substr(colon + 1));
            if (!IsWord(type))
                return signature;
            signature.parameterTypes.push_back(std::move(type));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }

    const std::string rest = Trimmed(declaration.substr(close + 1));
    if (!rest.empty()) {
        // Anything after ) must start with ->, so "F() Integer" is invalid.
        if (rest.compare(0, 2, "->") != 0)
            return signature;
        signature.resultType = Trimmed(std::string_view(rest).substr(2));
        if (!IsWord(signature.resultType))
            return signature;
    }
    signature.valid = true;
    return signature;
}

std::string HostSignature::Key() const {
    std::string key = HostFoldCase(name) + "(";
    for (size_t i = 0; i < parameterTypes.size(); ++i) {
        if (i > 0)
            key += ",";
        key += HostFoldCase(parameterTypes[i]);
    }
    key += ")";
    if (!resultType.empty())
        key += "->" + HostFoldCase(resultType);
    return key;
}
