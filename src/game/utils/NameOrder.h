#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace pelk {

// Names compared without regard to case, the order every listing of textures, sounds and regions is given in.
inline bool isLessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Stable, so names that differ only in case keep the order they came in.
inline void sortIgnoringCase(std::vector<std::string>& names) {
    std::stable_sort(names.begin(), names.end(), isLessIgnoringCase);
}

}  // namespace pelk
