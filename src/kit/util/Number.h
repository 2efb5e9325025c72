#pragma once

#include <string_view>

namespace kit {

// Reads text as a number the way the data files expect: surrounding blanks are ignored, an empty text is 0,
// decimal and "0x" hexadecimal forms are accepted, and anything else is NaN.
double parseNumber(std::string_view text);

// Cuts a number to a whole int towards zero; NaN and infinities read 0, and values past the int range wrap
// as a 32-bit integer does.
int toInt(double value);

}  // namespace kit
