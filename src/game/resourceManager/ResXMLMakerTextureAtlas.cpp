/*
 * Finds the image store that an atlas document names, runs it through a loader of its own and
 * builds the atlas over the resulting texture. The loader's callback holds the maker, so it lives
 * until imageLoaded has reported the result.
 */
#include "game/resourceManager/ResXMLMakerTextureAtlas.h"

#include "game/resourceManager/ResLoader.h"
#include "game/resourceManager/ResManager.h"
#include "game/utils/AssetName.h"
#include "kit/render/TextureAtlas.h"

namespace pelk {

ResXMLMakerTextureAtlas::ResXMLMakerTextureAtlas(std::shared_ptr<kit::XmlDocument> atlasXml, Callback callback)
    : _atlasXml(std::move(atlasXml)), _callback(std::move(callback)) {}

void ResXMLMakerTextureAtlas::make(ResManager& manager, std::shared_ptr<kit::XmlDocument> atlasXml, Callback callback) {
    std::shared_ptr<ResXMLMakerTextureAtlas> maker(new ResXMLMakerTextureAtlas(std::move(atlasXml), std::move(callback)));
    // The image path is split just as registerFile splits a file's path, so the name built here
    // matches the key in the manager.
    const auto name = AssetName::fromPath(maker->_atlasXml->root().attributeText("imagePath"));
    auto image = name ? manager.getStoreFromName(name->base + "." + name->extension) : nullptr;
    if (!image) {
        maker->_callback(nullptr, nullptr);
        return;
    }
    const std::string imageName = image->name;
    auto loader = ResLoader::create(manager, [maker, &manager, imageName] { maker->imageLoaded(manager, imageName); });
    loader->enqueue(image);
    loader->load();
}

void ResXMLMakerTextureAtlas::imageLoaded(ResManager& manager, const std::string& imageName) {
    auto image = manager.getStoreFromName(imageName);
    auto texture = image ? image->reference->texture() : nullptr;
    auto atlas = texture ? kit::TextureAtlas::fromXml(texture, _atlasXml->root()) : nullptr;
    if (!atlas) {
        _callback(nullptr, nullptr);
        return;
    }
    // Counted for the receiver of the callback, who must release it; a failed atlas returns
    // earlier and leaves the count alone.
    image->retain();
    _callback(atlas, image->reference);
}

}  // namespace pelk
