#pragma once

#include <string>
#include <string_view>
#include <vector>

// A member declaration "Name(param: Type, ...) -> Type" reduced to what identifies the member:
// its name, the parameter types in order and the result type. Blanks and parameter names do not
// count and words compare without regard to case, so both sides may write a declaration freely.
struct HostSignature {
    std::string name;
    std::vector<std::string> parameterTypes;
    std::string resultType; // empty: no result
    bool valid = false;

    static HostSignature Parse(std::string_view declaration);

    // Lower-case "name(type,type)->type": equal keys mean the same member.
    std::string Key() const;
};

// Lower-case ASCII copy, for comparing names and type words.
std::string HostFoldCase(std::string_view text);
