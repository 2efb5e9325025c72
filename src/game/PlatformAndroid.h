#pragma once

#include <memory>

#include "game/Platform.h"

namespace pelk {

// The platform layer of this target, running over the kit; installed once by the entry object.
class PlatformAndroid : public Platform {
public:
    // Creates a PlatformAndroid, installs it as the platform and returns it.
    static std::shared_ptr<PlatformAndroid> setPlatformNone();

    Picture Background() const override { return _background; }
    void setBackground(Picture picture) override { _background = std::move(picture); }
    Picture BackgroundHD() const override { return _backgroundHD; }
    void setBackgroundHD(Picture picture) override { _backgroundHD = std::move(picture); }
    Picture preloadImage() const override { return _preloadImage; }
    void setPreloadImage(Picture picture) override { _preloadImage = std::move(picture); }
    Picture preloadImageHD() const override { return _preloadImageHD; }
    void setPreloadImageHD(Picture picture) override { _preloadImageHD = std::move(picture); }
    AtlasXML preloadImageXML() const override { return _preloadImageXML; }
    void setPreloadImageXML(AtlasXML xml) override { _preloadImageXML = std::move(xml); }
    AtlasXML preloadImageXMLHD() const override { return _preloadImageXMLHD; }
    void setPreloadImageXMLHD(AtlasXML xml) override { _preloadImageXMLHD = std::move(xml); }

protected:
    PlatformAndroid() = default;

private:
    // No pictures are embedded yet; the start-up copes with none.
    Picture _background;
    Picture _backgroundHD;
    Picture _preloadImage;
    Picture _preloadImageHD;
    AtlasXML _preloadImageXML;
    AtlasXML _preloadImageXMLHD;
};

}  // namespace pelk
