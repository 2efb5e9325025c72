#pragma once

#include <any>
#include <string>

namespace kit {

// One entry of a List: the text shown and whatever the caller keeps with it.
struct ListItem {
    std::string text;
    std::any data;
};

}  // namespace kit
