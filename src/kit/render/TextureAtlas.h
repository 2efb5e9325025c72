#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/display/Rectangle.h"
#include "kit/render/Texture.h"

namespace kit {

class XmlElement;

// Named regions of one texture, read from the TextureAtlas/SubTexture XML form (pixel values, divided by the
// texture's scale). Shared by whoever loads it; it keeps its texture alive and hands out sub-textures.
class TextureAtlas {
public:
    explicit TextureAtlas(std::shared_ptr<Texture> texture);

    // Null (and a logged line) for text that is no TextureAtlas document; SubTexture elements without a name or
    // with a region that is no number are skipped with a logged line.
    static std::shared_ptr<TextureAtlas> fromXml(std::shared_ptr<Texture> texture, std::string_view xmlText);
    static std::shared_ptr<TextureAtlas> fromXml(std::shared_ptr<Texture> texture, const XmlElement& root);

    // Null when the name is unknown.
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    // The textures whose names begin with the prefix, in the order of getNames.
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    // The names that begin with the prefix, sorted without regard to case.
    std::vector<std::string> getNames(std::string_view prefix = {}) const;
    std::optional<Rectangle> getRegion(std::string_view name) const;
    std::optional<Rectangle> getFrame(std::string_view name) const;

    // Region and frame in points; a name added again replaces the old region.
    void addRegion(std::string_view name, const Rectangle& region, std::optional<Rectangle> frame = std::nullopt);
    void removeRegion(std::string_view name);
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // Disposes the atlas texture.
    void dispose();

private:
    struct Entry {
        Rectangle region;
        std::optional<Rectangle> frame;
        std::shared_ptr<Texture> texture;
    };

    std::shared_ptr<Texture> _texture;
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace kit
