#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kit/util/Guard.h"
#include "kit/xml/XmlElement.h"

namespace kit {
class TextureAtlas;
}

namespace pelk {

class ResReference;

// A colour theme: which atlas gives a puzzle its paper, and how many colours it has. Held by the asset manager
// for the whole game; it loads its atlas when a screen needs it and lets go of it on unloadAssets.
class ThemeData : public kit::Guarded {
public:
    // Reads "name", "squareTexture" and "colours"; always true.
    bool initWithXML(const kit::XmlElement& xml);

    // Loads the atlas through the resource manager and calls onDone when the loader has finished, also when the
    // atlas could not be had. The theme holds at most one reference: loading again while it holds one takes no
    // second, so that one release always frees what the theme held.
    void loadAssets(std::function<void()> onDone);
    // Hands the held reference back, if any, and forgets the atlas.
    void unloadAssets();

    // The resource-manager name of the atlas file the next load reads.
    std::string atlasFileName() const;

    std::string name;
    std::string squareTextureName;
    int numColours = 0;
    // Read by the menu-layout nodes; no file fills it.
    std::map<std::string, std::uint32_t> themeColourLabels;
    std::shared_ptr<kit::TextureAtlas> atlas;

private:
    void onLoaded();

    std::shared_ptr<ResReference> _atlasRef;
    std::string _loadName;
    std::function<void()> _onDoneLoading;
};

}  // namespace pelk
