#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/data/MobileDeviceInfo.h"
#include "game/utils/EventMap.h"
#include "kit/display/Rectangle.h"
#include "kit/display/Sprite.h"
#include "kit/render/Bitmap.h"

namespace kit {
class Application;
class Image;
class ResizeEvent;
class Tween;
}  // namespace kit

namespace pelk {

class LayoutDataAuto;
class Root;
class VandrelAssetManager;
class animIntro;

// The start-up object: sizes the GPU stage, makes the asset manager, creates the root scene and loads the
// options; builds the splash, the logo and the intro clip on the start-up layer at the first resize, measures
// the screen in layout units at every resize and, until the menu exists, picks the mid or tall layouts. Made
// and owned by the entry object for the whole run; it owns the root scene.
class PelkClip_resize : public kit::Sprite {
public:
    // The start-up figures, in seconds, from the first join.
    static constexpr double LOGO_FADE_DELAY = 0.3;
    static constexpr double LOGO_FADE_SECONDS = 0.6;
    static constexpr double INTRO_DELAY = 1;
    static constexpr double INTRO_SECONDS = 6.7;
    // The intro clip is drawn for a stage of this many pixels across.
    static constexpr double INTRO_STAGE_WIDTH = 768;
    // A full-screen width above this takes the double-resolution textures.
    static constexpr double HD_WIDTH = 768;
    // The viewport is never fitted into less than this, in pixels.
    static constexpr double MIN_VIEWPORT_WIDTH = 288;
    static constexpr double MIN_VIEWPORT_HEIGHT = 180;
    static constexpr int START_LAYOUT_WIDTH = 640;
    static constexpr int START_LAYOUT_HEIGHT = 1136;
    // Layout units are screen pixels × 326 / DPI.
    static constexpr double LAYOUT_DPI = 326;
    // A palette strip shorter than this on the mid layout means the screen is tall.
    static constexpr double PROBE_HEIGHT = 78;
    // The proportions the layout sets are drawn for, height over width: from the mid set's 640 × 960 to the tall
    // set's 640 × 1136. A desktop window of another proportion shows the nearest of them.
    static constexpr double WIDEST_SERVED = 960.0 / 640;
    static constexpr double TALLEST_SERVED = 1136.0 / 640;
    static constexpr const char* APP_VERSION = "1.2.2";

    // Whether the screen takes the tall set: the palette strip that the mid layout sizes is shorter than
    // PROBE_HEIGHT. Leaves the mid layout current.
    static bool probesTall(std::shared_ptr<LayoutDataAuto> mid);

    // The GPU display list is the application's stage; the start-up layer is its overlay.
    explicit PelkClip_resize(kit::Application& gpuList);
    ~PelkClip_resize() override;

    // The GPU stage's resize.
    void onResize(kit::ResizeEvent& event);
    // Hands the hibernation's snapshot to the root scene, once it exists.
    void makeResume();
    // Every resize of the native stage; all the work is in onResize.
    void stageResized() {}
    void dispose() override;

    // What tests look at.
    const std::shared_ptr<Root>& rootScene() const { return _rootApp; }
    const std::shared_ptr<VandrelAssetManager>& assetManager() const { return _assets; }
    const std::shared_ptr<animIntro>& introClip() const { return newIntroAnim; }
    const std::shared_ptr<kit::Image>& splash() const { return _background; }
    const std::shared_ptr<kit::Sprite>& logoHolder() const { return _logoHolder; }
    bool isIntroDone() const { return _introAnimDone; }
    bool isJoined() const { return _isJoined; }

private:
    // Has the workers decode the splash and the preload atlas, known from construction on.
    void requestPictures();
    void onPictureDecoded();
    void createRoot();
    void onRootCreated(std::shared_ptr<Root> root);
    void onSaveLoaded();
    void join();
    void onAdded();
    void buildLogo();
    void buildIntro();
    void placeLogo();
    void onLogoFaded();
    void onIntroComplete();
    void chooseLayoutSet();
    bool isDesktopWindow() const;
    // The screen in window pixels: the layout size fitted into the window.
    kit::Rectangle screenArea() const;
    // Where the start-up layer's pictures go, in window pixels: the whole native stage on a phone, the screen
    // between the bars in a desktop window.
    kit::Rectangle startUpArea() const;
    void showScreen(const kit::Rectangle& area);
    void startAnalytics();

    kit::Application* mGpuList;
    // Two waits, each a pair of flags: whichever of its two things finishes second starts the next step. The
    // intro clip and the root scene start the title square's peel; the root scene (started) and the loaded
    // options start the tweens and the music.
    bool _introAnimDone = false;
    bool _introGpuMade = false;
    std::shared_ptr<Root> _rootApp;
    bool onSaveDone = false;
    bool onContextDone = false;
    std::shared_ptr<animIntro> newIntroAnim;
    std::shared_ptr<kit::Tween> _animTween;
    std::shared_ptr<kit::Tween> _logoTween;
    std::shared_ptr<kit::Image> _background;
    // The decoded splash until its texture takes it, and the preload atlas's picture.
    kit::Bitmap _backgroundPixels;
    kit::Bitmap _loadedBitmap;
    // Pictures asked of the decoder and not back yet, and whether the root's creation waits for them.
    int _picturesPending = 0;
    bool _isRootDue = false;
    std::string _loadedXML;
    bool _isAdded = false;

    bool _isJoined = false;
    MobileDeviceInfo _deviceInfo;
    std::shared_ptr<VandrelAssetManager> _assets;
    std::shared_ptr<kit::Sprite> _logoHolder;
    std::shared_ptr<kit::Image> _logo;
    std::shared_ptr<kit::Sprite> _introHolder;

    EventMap _eventMap;
};

}  // namespace pelk
