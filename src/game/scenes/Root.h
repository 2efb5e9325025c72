#pragma once

#include <memory>

#include "game/embedded/EmbeddedFiles.h"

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

    // The asset manager, published at start-up; null until then.
    static inline std::shared_ptr<VandrelAssetManager> assets;
};

}  // namespace pelk
