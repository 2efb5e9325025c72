/*
 * Takes the theme's font, size and colour once, at construction, and lets touches pass to what
 * lies behind.
 */
#include "kit/ui/Label.h"

#include "kit/ui/DesktopTheme.h"

namespace kit {

Label::Label(std::string_view text, double width, double height)
    : TextField(width, height, text, DesktopTheme::style().fontName, DesktopTheme::style().fontSize,
                DesktopTheme::style().textColour) {
    setHAlign(LEFT);
    if (width <= 0 && height <= 0) setAutoSize(AUTO_SIZE_BOTH);
    setTouchable(false);
}

}  // namespace kit
