/*
 * Holds one shared style and paints control faces from it, pixel by pixel. The make methods read
 * the style as they run and bake its colours into textures, so a later style change leaves
 * finished buttons and check boxes as they are.
 */
#include "kit/ui/DesktopTheme.h"

#include <cmath>
#include <vector>

#include "kit/display/Button.h"
#include "kit/render/Texture.h"
#include "kit/text/TextField.h"
#include "kit/ui/Check.h"

namespace kit {

namespace {

// The style has usable defaults even before apply(); isApplied only records that the call was
// made.
struct ThemeState {
    DesktopTheme::Style style;
    bool isApplied = false;
};

ThemeState& state() {
    // Built on first use, and apply() assigns into it, so references from style() stay valid and
    // show the new values.
    static ThemeState value;
    return value;
}

// A face of one colour with a one-pixel border and, with a mark inset, a square of the mark colour that far in.
std::shared_ptr<Texture> faceTexture(int width, int height, std::uint32_t face, std::uint32_t border,
                                     int markInset = 0, std::uint32_t mark = 0) {
    // Sizes below 2, zero and negative ones included, are raised before the buffer is sized. A
    // face of 2 by 2 is all border.
    width = std::max(width, 2);
    height = std::max(height, 2);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool isEdge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool isMark = markInset > 0 && x >= markInset && y >= markInset && x < width - markInset &&
                                y < height - markInset;
            // The border wins over the mark, and the mark over the face.
            const std::uint32_t colour = isEdge ? border : (isMark ? mark : face);
            std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // Colours are 0xRRGGBB and the casts keep the low byte: 0x3570C8 gives 0x35, 0x70 and
            // 0xC8. Alpha is always opaque.
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
            pixel[3] = 255;
        }
    }
    return Texture::fromPixels(width, height, pixels.data());
}

}  // namespace

void DesktopTheme::apply() {
    state().style = Style{};
    state().isApplied = true;
}

bool DesktopTheme::isApplied() { return state().isApplied; }

const DesktopTheme::Style& DesktopTheme::style() { return state().style; }

DesktopTheme::Style& DesktopTheme::mutableStyle() { return state().style; }

std::shared_ptr<Button> DesktopTheme::makeButton(std::string_view label, double width, double height) {
    const Style& look = style();
    // Rounded up so that a fraction is not cut off: a width of 20.2 gives 21 pixels.
    const int pixelWidth = static_cast<int>(std::ceil(width));
    const int pixelHeight = static_cast<int>(std::ceil(height));
    auto button = std::make_shared<Button>(faceTexture(pixelWidth, pixelHeight, look.buttonColour, look.borderColour),
                                           label, faceTexture(pixelWidth, pixelHeight, look.buttonDownColour, look.borderColour));
    // The darker second face shows the press, so the button keeps its full scale.
    button->setScaleWhenDown(1);
    TextField& text = button->textField();
    text.setFontName(look.fontName);
    text.setFontSize(look.fontSize);
    text.setColour(look.textColour);
    return button;
}

std::shared_ptr<Check> DesktopTheme::makeCheck(double side) {
    const Style& look = style();
    const int pixels = static_cast<int>(std::ceil(side));
    // A quarter of the side keeps the tick clear of the border at every size.
    const int inset = std::max(2, pixels / 4);
    auto check = std::make_shared<Check>(faceTexture(pixels, pixels, look.backgroundColour, look.borderColour),
                                         faceTexture(pixels, pixels, look.buttonDownColour, look.borderColour),
                                         nullptr,
                                         faceTexture(pixels, pixels, look.backgroundColour, look.borderColour, inset,
                                                     look.accentColour));
    check->setSelectedDownSkin(
        faceTexture(pixels, pixels, look.buttonDownColour, look.borderColour, inset, look.accentColour));
    return check;
}

}  // namespace kit
