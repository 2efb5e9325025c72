#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kit {

class Button;
class Check;

// The plain look of the developer controls: colours, font and sizes that List, TextInput, Label and
// ToggleSwitch take when they are made, and the labelled buttons and check boxes it makes. Static; apply() before making them.
class DesktopTheme {
public:
    struct Style {
        std::string fontName;  // empty: the text system's default font
        double fontSize = 14;
        std::uint32_t textColour = 0x202020;
        std::uint32_t selectedTextColour = 0xFFFFFF;
        std::uint32_t backgroundColour = 0xF4F4F4;
        std::uint32_t alternateRowColour = 0xE8E8E8;
        std::uint32_t borderColour = 0x8C8C8C;
        std::uint32_t accentColour = 0x3570C8;
        std::uint32_t buttonColour = 0xDCDCDC;
        std::uint32_t buttonDownColour = 0xB4B4B4;
        double rowHeight = 24;
        double padding = 6;
    };

    DesktopTheme() = delete;

    static void apply();
    static bool isApplied();
    static const Style& style();
    // Tests and tools may change the look; apply() brings back the plain one.
    static Style& mutableStyle();

    // A button with its label centred on a plain face; needs a GL context for its textures.
    static std::shared_ptr<Button> makeButton(std::string_view label, double width, double height);
    // A square check box of that side: a plain face, darker while pressed, an accent square when ticked; needs a
    // GL context for its textures.
    static std::shared_ptr<Check> makeCheck(double side = 14);
};

}  // namespace kit
