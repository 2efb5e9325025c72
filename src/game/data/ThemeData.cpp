/*
 * Reads a theme's settings and manages its one atlas reference. loadAssets stores the callback and
 * file name, and onLoaded takes the reference and then calls back; unloadAssets gives the
 * reference up.
 */
#include "game/data/ThemeData.h"

#include "game/data/Constants.h"
#include "game/resourceManager/ResLoader.h"
#include "game/resourceManager/ResManager.h"

namespace pelk {

bool ThemeData::initWithXML(const kit::XmlElement& xml) {
    name = xml.attributeText("name");
    squareTextureName = xml.attributeText("squareTexture");
    numColours = xml.attributeInt("colours");
    return true;
}

std::string ThemeData::atlasFileName() const {
    return squareTextureName + "_" + (Constants::halfTheme ? "half" : "full") + ".xml";
}

void ThemeData::loadAssets(std::function<void()> onDone) {
    _onDoneLoading = std::move(onDone);
    // Fixed here so that onLoaded asks for the file that was queued, even if the half-size setting
    // changes meanwhile.
    _loadName = atlasFileName();
    auto& manager = ResManager::instance();
    auto loader = ResLoader::create(manager, [this, alive = guard()] {
        if (alive.isAlive()) onLoaded();
    });
    loader->enqueue(manager.getStoreFromName(_loadName));
    // On a false answer the callback runs before loadAssets returns.
    if (!loader->load()) onLoaded();
}

void ThemeData::onLoaded() {
    if (!_atlasRef) {
        if (auto reference = ResManager::instance().getReference(_loadName)) {
            _atlasRef = reference;
            atlas = reference->atlas();
        }
    } else if (!atlas) {
        atlas = _atlasRef->atlas();
    }
    if (auto onDone = std::move(_onDoneLoading)) {
        // Emptied before the call, so onDone may itself start another load without its new
        // callback being wiped.
        _onDoneLoading = nullptr;
        onDone();
    }
}

void ThemeData::unloadAssets() {
    if (!_atlasRef) return;
    auto reference = std::move(_atlasRef);
    _atlasRef = nullptr;
    atlas = nullptr;
    ResManager::instance().releaseReference(reference);
}

}  // namespace pelk
