#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/events/EventDispatcher.h"

namespace kit {
class Application;
class Stage;
}  // namespace kit

namespace pelk {

class MobileDeviceInfo;
class ResManager;
class ResumeData;
class VandrelAssetManager;

// The platform layer: everything that differs between targets, with neutral base behaviour. The target's
// subclass installs the one instance at start-up and it lives until the game ends; callers reach it through
// instance() at each call and keep no reference.
class Platform : public kit::EventDispatcher {
public:
    static constexpr const char* PELK_GPLAY_SIGNIN = "PELK_GPLAY_SIGNIN";
    static constexpr const char* PELK_GPLAY_SIGNOUT = "PELK_GPLAY_SIGNOUT";

    using Bytes = std::vector<std::uint8_t>;
    // An embedded picture: the bytes of an image file, decoded by whoever shows it.
    using Picture = std::shared_ptr<const Bytes>;
    using AtlasXML = std::shared_ptr<const std::string>;

    // The installed platform, or null before the target installs one; it never creates one.
    static Platform* instance() { return _instance.get(); }

    ~Platform() override = default;

    double fullScreenWidth = 0;
    double fullScreenHeight = 0;
    // The runtime's stage, which sends the window's notices (resize, activate, deactivate, keys); set by the
    // entry object.
    std::weak_ptr<kit::Stage> stage;

    virtual void setAudioToAmbient() {}
    virtual void addThemeTextures(ResManager& /*resManager*/) {}
    virtual void addAllResources(VandrelAssetManager& /*assets*/, const MobileDeviceInfo& /*deviceInfo*/) {}
    virtual void setupNativeListeners(kit::Application& /*framework*/) {}
    virtual bool savePuzzletoFile(const std::string& /*xml*/, const std::string& /*puzzleName*/) { return false; }
    virtual void loadSaveXML() {}
    virtual void submitAchievment(const std::string& /*name*/, double /*value*/, bool /*banner*/,
                                  bool /*shouldSave*/ = true) {}
    virtual void loadLayout(const std::string& /*path*/) {}
    // True only when a new progress file is in place.
    virtual bool saveBytes(const Bytes& /*bytes*/) { return false; }
    virtual void saveAchievementBytes(const Bytes& /*bytes*/) {}
    virtual void saveOptions() {}
    virtual void loadOptions() {}
    // Reads the stored progress files into the progress store, then calls onLoaded; with nothing to read, at once.
    virtual void loadSave(std::function<void()> onLoaded) {
        if (onLoaded) onLoaded();
    }
    virtual void setCanSleep(bool /*value*/) {}

    // Start-up pictures, read once by the start-up object and then set to null so the data can go.
    virtual Picture Background() const { return nullptr; }
    virtual void setBackground(Picture /*picture*/) {}
    virtual Picture BackgroundHD() const { return nullptr; }
    virtual void setBackgroundHD(Picture /*picture*/) {}
    virtual Picture preloadImage() const { return nullptr; }
    virtual void setPreloadImage(Picture /*picture*/) {}
    virtual Picture preloadImageHD() const { return nullptr; }
    virtual void setPreloadImageHD(Picture /*picture*/) {}
    virtual AtlasXML preloadImageXML() const { return nullptr; }
    virtual void setPreloadImageXML(AtlasXML /*xml*/) {}
    virtual AtlasXML preloadImageXMLHD() const { return nullptr; }
    virtual void setPreloadImageXMLHD(AtlasXML /*xml*/) {}

    virtual std::shared_ptr<ResumeData> loadResume(std::int32_t /*id*/) { return nullptr; }
    virtual void saveResume(const ResumeData& /*resume*/) {}
    virtual void close() {}
    virtual void setImmersive(bool /*value*/) {}
    virtual void logoutGamecenter() {}
    virtual void loginGamecenter() {}
    virtual void showAchievements() {}
    // A target's answer of false may also send the sign-out notice (PlatformAndroid does).
    virtual bool isGCLoggedIn() { return false; }

protected:
    Platform() = default;
    // Replaces the installed platform; null uninstalls it.
    static void install(std::shared_ptr<Platform> platform) { _instance = std::move(platform); }

    static inline std::shared_ptr<Platform> _instance;
};

}  // namespace pelk
