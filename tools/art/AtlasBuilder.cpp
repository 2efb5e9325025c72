/*
 * Collects named pictures and, on write, lays them out on shelves, composes them into one image
 * and lists their places in XML. Placement runs first because the image size follows from it; the
 * pixels and the XML then both read the coordinates stored in a sorted copy of the entries. The
 * collected entries stay as they were, so write can be called again.
 */
#include "AtlasBuilder.h"

#include "PngWriter.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace pelk::art {

AtlasBuilder::AtlasBuilder(int maxWidth, int padding) : _maxWidth(maxWidth), _padding(padding) {}

void AtlasBuilder::add(const std::string& name, const Raster& picture, bool bleed, int frameX, int frameY,
                       int frameWidth, int frameHeight) {
    _entries.push_back({name, picture, bleed, frameX, frameY, frameWidth, frameHeight});
}

void AtlasBuilder::write(const std::string& folder, const std::string& imageName,
                         const std::string& xmlName) const {
    // Shelf packing, tallest first; ties keep the order of adding so the layout never changes between runs.
    std::vector<Entry> entries = _entries;
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& first, const Entry& second) {
        return first.picture.height() > second.picture.height();
    });
    int x = _padding;
    int y = _padding;
    int shelf = 0;
    int width = 0;
    for (Entry& entry : entries) {
        // The test reserves the padding on the right as well. With the default 2048 and 2, a
        // picture 100 wide still fits at x = 1946 and wraps at 1947.
        if (x + entry.picture.width() + _padding > _maxWidth) {
            x = _padding;
            y += shelf + _padding;
            shelf = 0;
        }
        // Even a fresh shelf cannot hold this picture; at the defaults the widest accepted is
        // 2044.
        if (entry.picture.width() + 2 * _padding > _maxWidth) {
            throw std::runtime_error("picture too wide for the atlas: " + entry.name);
        }
        entry.x = x;
        entry.y = y;
        x += entry.picture.width() + _padding;
        shelf = std::max(shelf, entry.picture.height());
        width = std::max(width, x);
    }
    const int height = y + shelf + _padding;

    Raster image(width, height);
    for (const Entry& entry : entries) {
        const Raster& picture = entry.picture;
        // Neighbours are at least one padding apart, so a bleed of that size stops short of
        // another picture's own pixels.
        const int bleed = entry.bleed ? _padding : 0;
        for (int py = -bleed; py < picture.height() + bleed; ++py) {
            for (int px = -bleed; px < picture.width() + bleed; ++px) {
                image.at(entry.x + px, entry.y + py) =
                    picture.at(std::clamp(px, 0, picture.width() - 1), std::clamp(py, 0, picture.height() - 1));
            }
        }
    }
    cairo_surface_t* surface = image.toSurface();
    writePng(surface, folder + "/" + imageName);
    cairo_surface_destroy(surface);

    std::vector<const Entry*> byName;
    for (const Entry& entry : entries) {
        byName.push_back(&entry);
    }
    // Sorting pointers spares copying the pictures; entries must not grow or be reordered while
    // they are in use.
    std::sort(byName.begin(), byName.end(),
              [](const Entry* first, const Entry* second) { return first->name < second->name; });
    std::ofstream xml(folder + "/" + xmlName, std::ios::binary);
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml << "<TextureAtlas imagePath=\"" << imageName << "\">\n";
    for (const Entry* entry : byName) {
        xml << "  <SubTexture name=\"" << entry->name << "\" x=\"" << entry->x << "\" y=\"" << entry->y
            << "\" width=\"" << entry->picture.width() << "\" height=\"" << entry->picture.height() << "\"";
        if (entry->frameWidth > 0) {
            xml << " frameX=\"" << entry->frameX << "\" frameY=\"" << entry->frameY << "\" frameWidth=\""
                << entry->frameWidth << "\" frameHeight=\"" << entry->frameHeight << "\"";
        }
        xml << "/>\n";
    }
    xml << "</TextureAtlas>\n";
    // A failed open puts the stream in a failed state that the writes above leave in place, so it
    // is caught here.
    if (!xml) {
        throw std::runtime_error("cannot write " + folder + "/" + xmlName);
    }
}

}  // namespace pelk::art
