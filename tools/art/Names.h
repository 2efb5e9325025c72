#pragma once
// How the generators number frames in texture names ("sq1_fold_0003"): four digits, so name order is frame order.

#include <cstdio>
#include <string>

namespace pelk::art {

inline std::string numbered(const std::string& prefix, int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", number);
    return prefix + text;
}

}  // namespace pelk::art
