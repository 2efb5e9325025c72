#pragma once

#include <memory>
#include <string>
#include <variant>

namespace kit {
class Sound;
class Texture;
class TextureAtlas;
}  // namespace kit

namespace pelk {

// What a store holds once loaded: a texture, an atlas or a sound.
using ResResource = std::variant<std::monostate, std::shared_ptr<kit::Texture>, std::shared_ptr<kit::TextureAtlas>,
                                 std::shared_ptr<kit::Sound>>;

// The handle a user of the resource manager keeps: one per store, shared by every user of it.
class ResReference {
public:
    explicit ResReference(std::string name) : name(std::move(name)) {}

    std::shared_ptr<kit::Texture> texture() const;
    std::shared_ptr<kit::TextureAtlas> atlas() const;
    std::shared_ptr<kit::Sound> sound() const;
    bool hasResource() const { return !std::holds_alternative<std::monostate>(resource); }

    const std::string name;
    bool active = false;
    ResResource resource;
};

}  // namespace pelk
