#pragma once

#include <string_view>

#include "kit/text/TextField.h"

namespace kit {

// A line of text in the desktop look, sized to its text unless given a box. Owned like any display object.
class Label : public TextField {
public:
    explicit Label(std::string_view text = {}, double width = 0, double height = 0);
};

}  // namespace kit
