#pragma once

#include <ostream>
#include <string>
#include <string_view>

// What a note's compact texts share with std::string: they compare, join and print as their
// bytes do. A text type derives from TextOperators<itself> and offers View(); the operators are
// found through it by argument-dependent lookup only, so they never stand in for another type's.
template <typename Text> class TextOperators {
    friend bool operator==(const Text& left, const Text& right) {
        return left.View() == right.View();
    }
    friend bool operator==(const Text& left, std::string_view right) {
        return left.View() == right;
    }
    friend bool operator==(std::string_view left, const Text& right) {
        return left == right.View();
    }
    friend bool operator!=(const Text& left, const Text& right) { return !(left == right); }
    friend bool operator!=(const Text& left, std::string_view right) { return !(left == right); }
    friend bool operator!=(std::string_view left, const Text& right) { return !(left == right); }

    friend std::string operator+(std::string left, const Text& right) {
        return left.append(right.data(), right.size());
    }
    friend std::string operator+(const Text& left, std::string_view right) {
        std::string text(left.View());
        return text.append(right.data(), right.size());
    }

    friend std::ostream& operator<<(std::ostream& out, const Text& text) {
        return out << text.View();
    }
};
