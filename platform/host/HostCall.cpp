/*
 * Two host-call helpers: a test for the seven scalar type words of a declaration, and a thrower of
 * PluginError naming a declaration that the types do not fit.
 */
#include "platform/host/HostCall.h"

namespace hostcall {

// Matches only these lower-case spellings, so the word must be case-folded first.
bool IsScalarWord(const std::string& foldedWord) {
    static const char* const scalars[] = {"integer", "uint32", "boolean", "single",
                                          "double",  "text",   "pointer"};
    for (const char* scalar : scalars) {
        if (foldedWord == scalar)
            return true;
    }
    return false;
}

void Mismatch(const std::string& declaration) {
    throw PluginError("Argument or result types do not fit " + declaration);
}

} // namespace hostcall
