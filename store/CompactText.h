#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

// What a note's compact texts share with std::string: they are read through the same members,
// and compare, join and print as their bytes do. A text type derives from CompactText<itself> and
// offers data() and size(); the operators are found through it by argument-dependent lookup only,
// so they never stand in for another type's.
template <typename Text> class CompactText {
public:
    const char* c_str() const { return Self().data(); }
    std::size_t length() const { return Self().size(); }
    const char* begin() const { return Self().data(); }
    const char* end() const { return Self().data() + Self().size(); }

    std::string_view View() const { return {Self().data(), Self().size()}; }
    operator std::string_view() const { return View(); }
    operator std::string() const { return std::string(View()); }

private:
    const Text& Self() const { return static_cast<const Text&>(*this); }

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
