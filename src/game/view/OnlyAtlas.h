#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/display/Rectangle.h"

namespace pelk {

// The regions and frames of an atlas XML without any texture, so the start-up can cut the splash logo out of
// the preload picture before the GPU display list exists. Owned by whoever reads it.
class OnlyAtlas {
public:
    // Reads the XML at once when given; values are divided by the scale (taken as 1 when not above 0).
    explicit OnlyAtlas(std::optional<std::string_view> atlasXml = std::nullopt, double scale = 1);

    std::optional<kit::Rectangle> getRegion(const std::string& name) const;
    // None also when the sub-texture has no frame.
    std::optional<kit::Rectangle> getFrame(const std::string& name) const;
    // Appends the names that begin with the prefix and sorts the whole list without regard to case.
    std::vector<std::string>& getNames(std::vector<std::string>& result, std::string_view prefix = {}) const;
    std::vector<std::string> getNames(std::string_view prefix = {}) const;

    void addRegion(const std::string& name, const kit::Rectangle& region,
                   std::optional<kit::Rectangle> frame = std::nullopt);
    void removeRegion(const std::string& name);
    // Holds no texture, so there is nothing to let go.
    void dispose() {}

private:
    void parse(std::string_view atlasXml, double scale);

    std::map<std::string, kit::Rectangle> _regions;
    std::map<std::string, kit::Rectangle> _frames;
};

}  // namespace pelk
