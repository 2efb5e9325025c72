#pragma once

#include <memory>
#include <string>

#include "game/embedded/EmbeddedFiles.h"

namespace kit {
class RenderTexture;
}

namespace pelk {

class VandrelAssetManager;

// The root scene of the display list, living for the whole run; for now the holder of the objects and built-in
// texts that the other parts of the game read.
class Root {
public:
    // The four built-in automatic layouts (they convert to their text); only Mid and Tall are ever made current.
    static constexpr embedded::EmbeddedFile LayoutDataAutoMidXML{"LayoutDataAutoMid.xml"};
    static constexpr embedded::EmbeddedFile LayoutDataAutoTallXML{"LayoutDataAutoTall.xml"};
    static constexpr embedded::EmbeddedFile LayoutDataAutoTableOnlyXML{"LayoutDataAutoTableOnly.xml"};
    static constexpr embedded::EmbeddedFile LayoutDataAutoDesktopXML{"LayoutDataAutoDesktop.xml"};

    // The font name of the heavy face (the result sticker's count, best counts, the debug menu).
    static constexpr const char* HEAVY_FONT = "Arial Black";

    // The asset manager, published at start-up; null until then.
    static inline std::shared_ptr<VandrelAssetManager> assets;
    // The font name text fields use for the interface font; set by registerFonts().
    static inline std::string uiFont;
    // The shared canvas the grid, the palette and the fold-down draw into; made once by makeRenderCanvas().
    static inline std::shared_ptr<kit::RenderTexture> renderCanvas;

    // Registers the embedded interface font (as uiFont) and the heavy face; again is harmless.
    static void registerFonts();
    // Makes renderCanvas on the first call: square, persistent, scale 1, side max(1024, layoutWidth).
    static const std::shared_ptr<kit::RenderTexture>& makeRenderCanvas();
};

}  // namespace pelk
