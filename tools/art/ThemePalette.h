#pragma once
// The paper colours of every theme atlas: read by the theme generator and by the colour-vision test, so the
// colours that ship are the colours that are checked. Plain data; nothing owns it.

#include <array>
#include <cstdint>
#include <string_view>

namespace pelk::art {

// How a square of the printed themes is decorated; plain themes use None.
enum class Print { None, Dots, Stripes, Checks, Waves };

struct ThemePalette {
    std::string_view atlas;
    int colours;
    std::array<std::uint32_t, 5> base;  // 0xRRGGBB, the first `colours` entries are used
    std::array<Print, 5> prints;
};

inline constexpr Print NO_PRINT = Print::None;

inline constexpr std::array<ThemePalette, 10> THEME_PALETTES{{
    {"theme1", 4, {0xDD462E, 0x2F5FA8, 0xF2C14E, 0x3E9E6E, 0}, {}},
    {"theme2", 4, {0x905489, 0x57A7A3, 0xF0A35E, 0x2F306E, 0}, {}},
    {"theme3", 4, {0xA44B30, 0xE9D8A6, 0x79A73B, 0x3D5A80, 0}, {}},
    {"theme4", 4, {0xDB7286, 0x5B4B8A, 0xA4CAC1, 0xE7BD45, 0}, {}},
    {"theme5Col", 5, {0xB7512B, 0x386ABD, 0xE8C85A, 0x4E9E6E, 0x6C5475}, {}},
    {"themeConv", 5, {0x1F3A5F, 0xBC4726, 0xEFE4CC, 0x7FAE4A, 0x814F5A}, {}},
    {"themePat1", 4, {0xE04365, 0x35669C, 0xF2B134, 0x449D8C, 0},
     {Print::Dots, Print::Stripes, Print::Checks, Print::Waves, NO_PRINT}},
    {"themePat2", 4, {0xE5725A, 0x3D405B, 0x81B29A, 0xF2CC8F, 0},
     {Print::Stripes, Print::Dots, Print::Waves, Print::Checks, NO_PRINT}},
    {"themePat3", 4, {0xA2212E, 0x5FA8D3, 0xF5D491, 0x377562, 0},
     {Print::Checks, Print::Waves, Print::Dots, Print::Stripes, NO_PRINT}},
    {"themePat4", 4, {0x6D597A, 0xD85564, 0xB6D6D2, 0xF3B282, 0},
     {Print::Waves, Print::Checks, Print::Stripes, Print::Dots, NO_PRINT}},
}};

// The least CIEDE2000 difference any two colours of one theme keep under every simulated vision.
inline constexpr double MIN_COLOUR_DIFFERENCE = 10.0;

}  // namespace pelk::art
