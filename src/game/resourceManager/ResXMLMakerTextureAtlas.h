#pragma once

#include <functional>
#include <memory>

#include "game/resourceManager/ResReference.h"
#include "kit/xml/XmlDocument.h"

namespace kit {
class TextureAtlas;
}

namespace pelk {

class ResManager;

// Builds a texture atlas from an atlas document and the image store its "imagePath" names, loading the image
// first when it is not loaded. Made by an atlas XML store, which it keeps alive until it calls back.
class ResXMLMakerTextureAtlas : public std::enable_shared_from_this<ResXMLMakerTextureAtlas> {
public:
    // The atlas and the image's reference, or nulls when the image is unknown or does not load.
    using Callback = std::function<void(std::shared_ptr<kit::TextureAtlas>, std::shared_ptr<ResReference>)>;

    static void make(ResManager& manager, std::shared_ptr<kit::XmlDocument> atlasXml, Callback callback);

private:
    ResXMLMakerTextureAtlas(std::shared_ptr<kit::XmlDocument> atlasXml, Callback callback);
    void imageLoaded(ResManager& manager, const std::string& imageName);

    std::shared_ptr<kit::XmlDocument> _atlasXml;
    Callback _callback;
};

}  // namespace pelk
