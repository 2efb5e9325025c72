#pragma once

#include <cstdint>
#include <memory>

#include "kit/display/Sprite.h"

namespace kit {

class Image;
class RenderTexture;

// A sprite that draws its children once into a texture of its own and from then on draws only that texture: one
// draw call, however many textures its children use. The picture is drawn again in the frame after anything it
// shows has changed (a child added, removed, moved, faded, hidden, retextured or given another text) or the sprite's
// scale on the target has changed; moving the sprite itself costs nothing. Owned like any display object; it owns
// the picture.
//
// The children are composed first and blended onto the target as one picture, so a child with a blend mode
// other than "normal" blends with its siblings only, and the sprite's alpha fades the group as a whole.
class CachedSprite : public Sprite {
public:
    CachedSprite();
    ~CachedSprite() override;

    void render(Painter& painter, double parentAlpha) override;

    // Lets the picture go until the next frame that draws the sprite, for one that will not be shown for a while.
    void releaseCache();
    bool hasCache() const { return _cache != nullptr; }
    // How many times the picture has been drawn.
    int cacheDraws() const { return _cacheDraws; }

    void dispose() override;

private:
    // A summary of everything the children draw, at the scale of the target's pixels.
    std::uint64_t fingerprint(double pixelScale) const;
    void drawCache(Painter& painter, double pixelScale);

    std::shared_ptr<RenderTexture> _cache;
    std::shared_ptr<Image> _image;
    // Where the picture lies in the sprite's space, and its size.
    Point _origin;
    Point _size;
    std::uint64_t _fingerprint = 0;
    int _cacheDraws = 0;
};

}  // namespace kit
