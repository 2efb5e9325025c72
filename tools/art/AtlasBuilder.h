#pragma once
// Packs named pictures into one texture atlas image and writes it with its "TextureAtlas" XML. Owned by the
// generator that fills it; the pictures are copied in.

#include "Raster.h"

#include <string>
#include <vector>

namespace pelk::art {

class AtlasBuilder {
public:
    explicit AtlasBuilder(int maxWidth = 2048, int padding = 2);

    // `bleed` repeats the edge pixels into the padding, for textures that are drawn scaled and must not
    // pick up transparent seams. A frame (trimmed offset and full size) is written when frameWidth > 0.
    void add(const std::string& name, const Raster& picture, bool bleed = false, int frameX = 0, int frameY = 0,
             int frameWidth = 0, int frameHeight = 0);

    // Writes folder/imageName and folder/xmlName; imagePath names the image alone.
    void write(const std::string& folder, const std::string& imageName, const std::string& xmlName) const;

private:
    struct Entry {
        std::string name;
        Raster picture;
        bool bleed;
        int frameX, frameY, frameWidth, frameHeight;
        int x = 0, y = 0;
    };
    int _maxWidth;
    int _padding;
    std::vector<Entry> _entries;
};

}  // namespace pelk::art
