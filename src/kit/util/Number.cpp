/*
 * Turns text into doubles and doubles into ints without throwing. parseNumber trims blanks, reads
 * hexadecimal itself, and checks a decimal's whole shape before strtod converts it.
 */
#include "kit/util/Number.h"

#include <cmath>
#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <string>

namespace kit {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

double parseNumber(std::string_view text) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    if (begin == end) return 0.0;
    const std::string body(text.substr(begin, end - begin));

    // A bare "0x" or a signed "-0x10" does not enter here and ends as NaN in the decimal check,
    // which stops at the x.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        double value = 0;
        for (std::size_t i = 2; i < body.size(); ++i) {
            const char c = body[i];
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return nan;
            // Summing in a double avoids integer overflow; very long values lose low digits
            // instead. "0x1F" gives 1 * 16 + 15 = 31.
            value = value * 16 + digit;
        }
        return value;
    }

    // strtod also takes "inf", "nan" and hexadecimal floats, which the files never mean: check the shape first.
    std::size_t i = 0;
    if (body[i] == '+' || body[i] == '-') ++i;
    bool hasDigits = false;
    while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) { ++i; hasDigits = true; }
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) { ++i; hasDigits = true; }
    }
    // "5." and ".5" pass, while "." or a lone sign has no digit and is NaN.
    if (!hasDigits) return nan;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
        const std::size_t digitsStart = j;
        while (j < body.size() && std::isdigit(static_cast<unsigned char>(body[j]))) ++j;
        if (j == digitsStart) return nan;
        i = j;
    }
    // Leftover characters reject the whole text: "12px" stops at 2 of 4.
    if (i != body.size()) return nan;
    return std::strtod(body.c_str(), nullptr);
}

int toInt(double value) {
    if (!std::isfinite(value)) return 0;
    const double cut = std::trunc(value);
    // fmod keeps the sign and a magnitude below 2^32, which fits the 64-bit step; converting a
    // negative double straight to unsigned would be undefined. 4294967297 gives 1, 3000000000
    // gives -1294967296, and -1.5 gives -1.
    const double wrapped = std::fmod(cut, 4294967296.0);
    auto bits = static_cast<std::int64_t>(wrapped);
    return static_cast<int>(static_cast<std::uint32_t>(bits));
}

}  // namespace kit
