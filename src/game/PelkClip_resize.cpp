#include "game/PelkClip_resize.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/Platform.h"
#include "game/animIntro.h"
#include "game/data/Configuration.h"
#include "game/data/Constants.h"
#include "game/data/LayoutDataAuto.h"
#include "game/model/GameState.h"
#include "game/resourceManager/ResManager.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/OnlyAtlas.h"
#include "kit/anim/Juggler.h"
#include "kit/anim/Tween.h"
#include "kit/app/Application.h"
#include "kit/display/Image.h"
#include "kit/display/ResizeEvent.h"
#include "kit/display/Stage.h"
#include "kit/render/ImageDecoder.h"
#include "kit/render/Texture.h"
#include "kit/service/Analytics.h"
#include "kit/sys/System.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace pelk {

namespace {

constexpr const char* LOGO = "Default_logo_Both";

std::shared_ptr<LayoutDataAuto> parseLayout(std::string_view text) {
    auto layout = std::make_shared<LayoutDataAuto>();
    layout->initWithXML(kit::XmlDocument::parse(text).root());
    return layout;
}

// What the layout probe measures: a plain record whose height the item "pallet_cells" sets. The item sizes the
// palette's cells, so it sets their width too, which the probe takes and ignores.
class LayoutProbe : public kit::PropertyTarget {
public:
    std::optional<double> getProperty(std::string_view name) const override {
        if (name == "height") return height;
        if (name == "width") return width;
        return std::nullopt;
    }
    bool setProperty(std::string_view name, double value) override {
        if (name == "height") {
            height = value;
        } else if (name == "width") {
            width = value;
        } else {
            return false;
        }
        return true;
    }

    double height = 0;
    double width = 0;
};

// A window below the minimum counts as the minimum, so the zero size used when there is no
// platform still gives a viewport.
kit::Rectangle fittedViewport(double width, double height, double windowWidth, double windowHeight) {
    return kit::Stage::fitViewport(width, height, std::max(windowWidth, PelkClip_resize::MIN_VIEWPORT_WIDTH),
                                   std::max(windowHeight, PelkClip_resize::MIN_VIEWPORT_HEIGHT));
}

}  // namespace

// Construction ----------------------------------------------------------------------------------------------

PelkClip_resize::PelkClip_resize(kit::Application& gpuList) : mGpuList(&gpuList) {
    Platform* platform = Platform::instance();
    if (platform) platform->setAudioToAmbient();
    const double fullScreenWidth = platform ? platform->fullScreenWidth : 0;
    const double fullScreenHeight = platform ? platform->fullScreenHeight : 0;
    Constants::stageWidth = static_cast<int>(fullScreenWidth);
    Constants::stageHeight = static_cast<int>(fullScreenHeight);
    // Touches and the mouse are always on in the kit; desktop GL contexts are never lost, so no texture recovery.

    _deviceInfo = MobileDeviceInfo::generate();
    _deviceInfo.sizeType = MobileDeviceInfo::SIZE_TYPE_IPHONE_5;
    Constants::layoutWidth = START_LAYOUT_WIDTH;
    Constants::layoutHeight = START_LAYOUT_HEIGHT;
    Constants::layoutScaleEffect = 1;
    const kit::Rectangle viewport =
        fittedViewport(START_LAYOUT_WIDTH, START_LAYOUT_HEIGHT, fullScreenWidth, fullScreenHeight);
    // A desktop window wider than the layouts serve shows a narrower screen between bars: its width decides.
    const double screenWidth =
        isDesktopWindow() ? std::min(fullScreenWidth, fullScreenHeight / WIDEST_SERVED) : fullScreenWidth;
    Constants::scaleFactor = screenWidth > HD_WIDTH ? 2 : 1;
    Constants::sizeType = MobileDeviceInfo::SIZE_TYPE_IPHONE_5;

    // First of all, so that the workers decode while the rest of the start-up is made.
    requestPictures();

    _assets = std::make_shared<VandrelAssetManager>(Constants::scaleFactor);
    const bool isDebug = kit::System::isDebugBuild();
    _assets->setVerbose(isDebug);
    if (platform) platform->addThemeTextures(ResManager::instance());

    // The GPU list draws nothing and its clock stands still until its root exists.
    kit::Stage& stage = *mGpuList->stage();
    stage.setStageSize(START_LAYOUT_WIDTH, START_LAYOUT_HEIGHT);
    stage.setViewport(viewport);
    mGpuList->setChecksGlErrors(isDebug);
    mGpuList->setShowsStatistics(isDebug);
    mGpuList->stop();
    kit::RunLoop::instance().post([this] { createRoot(); }, guard());

    GameState::load([this, alive = guard()] {
        if (alive.isAlive()) onSaveLoaded();
    });
    _eventMap.addMap(stage, kit::Event::RESIZE, kit::listen(this, &PelkClip_resize::onResize));
    startAnalytics();
}

PelkClip_resize::~PelkClip_resize() = default;

void PelkClip_resize::startAnalytics() {
    kit::Analytics::setAppVersion(APP_VERSION);
    // The key itself never reaches a log line.
    if (!kit::Analytics::startSession(Configuration::instance().analyticsSessionKey())) {
        kit::Log::line("[Analytics] no session started");
    }
}

void PelkClip_resize::requestPictures() {
    Platform* platform = Platform::instance();
    if (!platform) return;
    const bool isHD = Constants::scaleFactor != 1;
    const auto ask = [this](const Platform::Picture& picture, kit::Bitmap& into, const char* name) {
        if (!picture) return;
        ++_picturesPending;
        kit::ImageDecoder::instance().decode(
            {picture->begin(), picture->end()},
            [this, &into, name](std::optional<kit::Bitmap> bitmap, const std::string& error) {
                if (bitmap) {
                    into = std::move(*bitmap);
                } else {
                    kit::Log::line(std::string("start-up: the ") + name + " picture does not decode: " + error);
                }
                onPictureDecoded();
            },
            guard());
    };
    // The decoder hands them back in this order.
    ask(isHD ? platform->BackgroundHD() : platform->Background(), _backgroundPixels, "splash");
    ask(isHD ? platform->preloadImageHD() : platform->preloadImage(), _loadedBitmap, "preload");
    platform->setBackground(nullptr);
    platform->setBackgroundHD(nullptr);
    platform->setPreloadImage(nullptr);
    platform->setPreloadImageHD(nullptr);
}

void PelkClip_resize::createRoot() {
    // The root starts with the preload atlas: until the pictures are in, it waits for them.
    if (_picturesPending > 0) {
        _isRootDue = true;
        return;
    }
    _isRootDue = false;
    // As the GPU list does: it makes its root scene, puts it on its stage, then tells of it.
    auto root = std::make_shared<Root>();
    mGpuList->stage()->addChild(root);
    onRootCreated(std::move(root));
}

// Handlers --------------------------------------------------------------------------------------------------

void PelkClip_resize::onRootCreated(std::shared_ptr<Root> root) {
    _rootApp = root;
    mGpuList->start();
    // Start-up waits for a first resize to build the splash; when none came, build it now.
    if (!_isAdded) onAdded();
    _introGpuMade = true;
    if (_introAnimDone) _rootApp->playIntro();
    if (_background) _background->removeFromParent();
    if (auto* platform = Platform::instance()) platform->addAllResources(*_assets, _deviceInfo);
    _rootApp->start(_background, _background ? _background->texture() : nullptr, _assets, std::move(_loadedBitmap),
                    _loadedXML);
    onContextDone = true;
    if (onSaveDone) join();
}

void PelkClip_resize::onPictureDecoded() {
    if (--_picturesPending == 0 && _isRootDue) createRoot();
}

void PelkClip_resize::onSaveLoaded() {
    onSaveDone = true;
    if (onContextDone) join();
}

void PelkClip_resize::onResize(kit::ResizeEvent& event) {
    if (isDesktopWindow() && Constants::tableLoaded) {
        // The menu and the puzzle screens were laid out for the size they were made at, and a new one would move
        // only what the auto-sizer places: the grid would stay while the palette and the bar went. So the screen
        // keeps its size and proportion, drawn scaled to fit the window, centred; touches take the same scale.
        showScreen(fittedViewport(Constants::layoutWidth, Constants::layoutHeight, event.width, event.height));
        return;
    }
    const double dpi = mGpuList->screenDpi();
    Constants::layoutHeight = static_cast<int>(event.height * LAYOUT_DPI / dpi);
    Constants::layoutWidth = static_cast<int>(event.width * LAYOUT_DPI / dpi);
    if (isDesktopWindow()) {
        const double served = std::clamp(static_cast<double>(Constants::layoutHeight),
                                         Constants::layoutWidth * WIDEST_SERVED, Constants::layoutWidth * TALLEST_SERVED);
        Constants::layoutHeight = static_cast<int>(served);
    }
    kit::Stage& stage = *mGpuList->stage();
    stage.setStageSize(Constants::layoutWidth, Constants::layoutHeight);
    showScreen(screenArea());
    // Built over the screen as it is measured now; the start-up layer reads nothing else of the resize. Pictures
    // still on their way are built when the root is made, over the screen measured then.
    if (!_isAdded && _picturesPending == 0) onAdded();
    AutoSizer::instance().onResize();
    if (!Constants::tableLoaded) chooseLayoutSet();
}

void PelkClip_resize::onIntroComplete() {
    if (_introHolder) _introHolder->removeFromParent();
    _introAnimDone = true;
    if (_introGpuMade && _rootApp) _rootApp->playIntro();
}

void PelkClip_resize::onLogoFaded() {
    _logoTween.reset();
    if (_logo) _logo->removeFromParent(true);
    if (_logoHolder) _logoHolder->removeFromParent(true);
    _logo.reset();
    // With the holder gone, placeLogo returns without doing anything.
    _logoHolder.reset();
}

// Actions ---------------------------------------------------------------------------------------------------

void PelkClip_resize::join() {
    // Tween, music and listener set-up must happen once, whichever side gets here and however
    // often.
    if (_isJoined) return;
    _isJoined = true;
    auto& juggler = kit::Juggler::instance();
    // The tweens were made in onAdded but get no time until they are added here, so logo and intro
    // stand still until root and save are both ready. The logo's tween is null when there was no
    // logo to build.
    if (_logoTween) juggler.add(_logoTween);
    if (_animTween) juggler.add(_animTween);
    _rootApp->startMusic();
    if (auto* platform = Platform::instance()) platform->setupNativeListeners(*mGpuList);
}

void PelkClip_resize::onAdded() {
    _isAdded = true;
    Platform* platform = Platform::instance();
    const bool isHD = Constants::scaleFactor != 1;
    const kit::Rectangle native = startUpArea();
    const double nativeWidth = native.width;
    const double nativeHeight = native.height;

    if (!_backgroundPixels.isEmpty()) {
        // The bars beside a desktop window's screen continue the table: the splash's colour at its edge.
        if (isDesktopWindow()) {
            const std::uint32_t edge = _backgroundPixels.pixelAt(0, _backgroundPixels.height() / 2);
            mGpuList->stage()->setColour(edge & 0xFFFFFF);
        }
        _background = std::make_shared<kit::Image>(kit::Texture::fromBitmap(std::move(_backgroundPixels)));
        _background->setSmoothing(true);
        addChild(_background);
        _background->setWidth(nativeWidth);
        _background->setHeight(nativeHeight);
    }
    if (platform) {
        const auto xml = isHD ? platform->preloadImageXMLHD() : platform->preloadImageXML();
        platform->setPreloadImageXML(nullptr);
        platform->setPreloadImageXMLHD(nullptr);
        if (xml) _loadedXML = *xml;
    }
    buildLogo();
    buildIntro();
}

void PelkClip_resize::buildLogo() {
    const OnlyAtlas atlas(_loadedXML);
    const auto region = atlas.getRegion(LOGO);
    const auto frame = atlas.getFrame(LOGO);
    // The logo is optional: without its picture or its atlas entry, start-up goes on and _logo
    // stays null.
    if (!region || !frame || _loadedBitmap.isEmpty()) return;
    _logo = std::make_shared<kit::Image>(kit::Texture::fromBitmap(_loadedBitmap.copyRegion(*region)));
    // The copy is the trimmed region: set at its place inside its frame, so that the frame is what is centred.
    _logo->setPosition(-frame->width / 2 - frame->x, -frame->height / 2 - frame->y);
    // The holder's origin is now the middle of the untrimmed picture. With a frame 100 wide at x =
    // -10, the logo's left edge lies at -50 + 10 = -40.
    _logoHolder = std::make_shared<kit::Sprite>();
    _logoHolder->addChild(_logo);
    placeLogo();
    addChild(_logoHolder);

    _logoTween = std::make_shared<kit::Tween>(_logo, LOGO_FADE_SECONDS);
    _logoTween->animate("alpha", 0).setDelay(LOGO_FADE_DELAY).setOwner(guard());
    // The logo is placed again at each step, since the splash belongs to the root scene by then
    // and may have moved.
    _logoTween->onUpdate([this] { placeLogo(); }).onComplete([this] { onLogoFaded(); });
}

void PelkClip_resize::placeLogo() {
    if (!_logoHolder) return;
    // Over the splash as it is now: a third of the way down, in the middle.
    const kit::Rectangle native = startUpArea();
    double x = 0, y = 0, width = native.width, height = native.height;
    if (_background) {
        x = _background->x();
        y = _background->y();
        width = _background->width();
        height = _background->height();
    }
    _logoHolder->setPosition(x + width / 2, y + height / 3);
}

void PelkClip_resize::buildIntro() {
    _introHolder = std::make_shared<kit::Sprite>();
    addChild(_introHolder);
    newIntroAnim = std::make_shared<animIntro>();
    _introHolder->addChild(newIntroAnim);
    newIntroAnim->setScale(startUpArea().width / INTRO_STAGE_WIDTH);
    newIntroAnim->gotoAndStop(1);
    _eventMap.addMap(*newIntroAnim, kit::Event::COMPLETE, kit::listen(this, &PelkClip_resize::onIntroComplete));

    // A proxy value walks the frames; the last step always lands on the script frame.
    _animTween = std::make_shared<kit::Tween>(INTRO_SECONDS);
    _animTween->setDelay(INTRO_DELAY).setOwner(guard());
    _animTween->animateWith([this](double frame) { newIntroAnim->gotoAndStop(static_cast<int>(std::floor(frame))); },
                            1, newIntroAnim->totalFrames());
}

bool PelkClip_resize::isDesktopWindow() const { return mGpuList->isResizable(); }

kit::Rectangle PelkClip_resize::screenArea() const {
    return fittedViewport(Constants::layoutWidth, Constants::layoutHeight, mGpuList->windowWidth(),
                          mGpuList->windowHeight());
}

kit::Rectangle PelkClip_resize::startUpArea() const {
    if (isDesktopWindow()) return screenArea();
    return {0, 0, static_cast<double>(mGpuList->windowWidth()), static_cast<double>(mGpuList->windowHeight())};
}

void PelkClip_resize::showScreen(const kit::Rectangle& area) {
    mGpuList->stage()->setViewport(area);
    // The start-up layer's pictures lie over the screen, wherever the bars put it, and stay off the bars.
    if (!isDesktopWindow()) return;
    setPosition(area.x, area.y);
    setClipRect(kit::Rectangle{0, 0, area.width, area.height});
}

bool PelkClip_resize::probesTall(std::shared_ptr<LayoutDataAuto> mid) {
    AutoSizer& sizer = AutoSizer::instance();
    sizer.setCurrentLayout(std::move(mid));
    auto probe = std::make_shared<LayoutProbe>();
    sizer.addElement(probe, "pallet_cells", true);
    sizer.removeElement(probe);
    return probe->height < PROBE_HEIGHT;
}

void PelkClip_resize::chooseLayoutSet() {
    auto mid = parseLayout(Root::LayoutDataAutoMidXML);
    auto tall = parseLayout(Root::LayoutDataAutoTallXML);
    const bool isTall = probesTall(mid);
    Constants::autoSize = isTall ? "tall" : "mid";
    if (isTall) AutoSizer::instance().setCurrentLayout(tall);
    // The mid set is always loaded first, so the tall set only has to go over it.
    if (auto* platform = Platform::instance()) platform->loadLayout(isTall ? "layouts/iphone5" : "layouts/iphone");
}

void PelkClip_resize::makeResume() {
    // Does nothing before the root exists.
    if (_rootApp) _rootApp->makeResume();
}

void PelkClip_resize::dispose() {
    // The tweens' callbacks use this object and the stage outlives it, so tweens and listeners go
    // before the sprite itself.
    if (_animTween) _animTween->cancel();
    if (_logoTween) _logoTween->cancel();
    _eventMap.removeAllMappedEvents();
    kit::Sprite::dispose();
}

}  // namespace pelk
