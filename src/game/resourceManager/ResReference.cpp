/*
 * Reads a reference's resource as one wanted kind: the variant is asked for that pointer type, and
 * an unloaded reference or one holding another kind gives null.
 */
#include "game/resourceManager/ResReference.h"

namespace pelk {

namespace {
template <class T>
std::shared_ptr<T> held(const ResResource& resource) {
    const auto* value = std::get_if<std::shared_ptr<T>>(&resource);
    return value ? *value : nullptr;
}
}  // namespace

std::shared_ptr<kit::Texture> ResReference::texture() const { return held<kit::Texture>(resource); }
std::shared_ptr<kit::TextureAtlas> ResReference::atlas() const { return held<kit::TextureAtlas>(resource); }
std::shared_ptr<kit::Sound> ResReference::sound() const { return held<kit::Sound>(resource); }

}  // namespace pelk
