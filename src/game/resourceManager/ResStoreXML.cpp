#include "game/resourceManager/ResStoreXML.h"

#include "game/resourceManager/ResManager.h"
#include "game/resourceManager/ResXMLMakerTextureAtlas.h"
#include "kit/render/TextureAtlas.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace pelk {

ResStoreXML::ResStoreXML(ResManager& manager, std::string name, std::string location)
    : ResStore(std::move(name), std::move(location)), _manager(manager) {}

void ResStoreXML::setData(LoadedData data, std::function<void()> onDone) {
    const auto* bytes = std::get_if<Bytes>(&data);
    auto document = std::make_shared<kit::XmlDocument>(
        kit::XmlDocument::parse(bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())
                                      : std::string_view()));
    if (!document->isValid()) {
        // The parser's message may quote the file, binary included.
        kit::Log::line("[ResLoader] XML does not parse: " + name + ": " + kit::Log::excerpt(document->error(), 120));
        if (onDone) onDone();
        return;
    }
    // This store only ever holds atlases: any other document leaves it unloaded.
    if (document->root().localName() != "TextureAtlas") {
        kit::Log::line("[ResLoader] XML is no texture atlas: " + name);
        if (onDone) onDone();
        return;
    }
    // The store may be gone by the time the image has loaded only if the manager is; it lives for the game.
    ResXMLMakerTextureAtlas::make(
        _manager, document,
        [this, onDone = std::move(onDone)](std::shared_ptr<kit::TextureAtlas> atlas, std::shared_ptr<ResReference> image) {
            if (atlas) {
                _extraReferences.push_back(std::move(image));
                setResource(atlas);
            }
            if (onDone) onDone();
        });
}

void ResStoreXML::destroy() {
    auto references = std::move(_extraReferences);
    _extraReferences.clear();
    for (const auto& reference : references) _manager.releaseReference(reference);
    ResStore::destroy();
}

}  // namespace pelk
