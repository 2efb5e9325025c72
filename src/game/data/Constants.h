#pragma once

#include <optional>
#include <string>

namespace pelk {

// The game's configuration: static settings with fixed defaults, filled in at start from the device and the build
// and then read everywhere. Nothing here is stored; it is never instantiated.
class Constants {
public:
    Constants() = delete;

    static inline int buildNum = 1;
    // The full-screen size in pixels; the device classifier reads it in place of the screen in debugging builds.
    static inline int stageWidth = 1024;
    static inline int stageHeight = 768;
    // The stage in layout units.
    static inline int layoutWidth = 768;
    static inline int layoutHeight = 1024;
    // 0 for the tablet layout, 1 for phone layouts.
    static inline double layoutScaleEffect = 0;
    // Selects the 1x or 2x textures.
    static inline int scaleFactor = 1;
    // A size class of MobileDeviceInfo.
    static inline int sizeType = 0;
    static inline double tileSize = 64;
    static inline bool isDesktopFullscreen = false;
    static inline bool halfOverlay = false;
    static inline bool halfTheme = false;
    // The current automatic-layout set, "mid" or "tall"; none turns automatic layouts off.
    static inline std::optional<std::string> autoSize;
    static inline bool tableLoaded = false;
    // The store kind: "gplay", "amazon" or "samsung" on this target.
    static inline std::string store;
    static inline bool lowGFX = false;
    // Shows the developer tools; a build made with PELK_DEVELOPER_MODE starts with them on.
#ifdef PELK_DEVELOPER_MODE
    static inline bool developerMode = true;
#else
    static inline bool developerMode = false;
#endif
};

}  // namespace pelk
