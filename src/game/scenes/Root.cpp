#include "game/scenes/Root.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/Platform.h"
#include "game/data/CanvasRegions.h"
#include "game/data/Constants.h"
#include "game/data/PuzzleLister.h"
#include "game/data/StageData.h"
#include "game/embedded/EmbeddedFonts.h"
#include "game/model/GameState.h"
#include "game/nativeExtensions/SysAudio.h"
#include "game/scenes/Table.h"
#include "game/sounds/SoundManager.h"
#include "game/utils/ProgressBar.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "game/view/Sticker.h"
#include "game/view/StickerAnimNode.h"
#include "game/view/ThumbnailCache.h"
#include "game/view/TitlePage.h"
#include "kit/anim/Juggler.h"
#include "kit/display/Image.h"
#include "kit/display/Stage.h"
#include "kit/render/Bitmap.h"
#include "kit/render/RenderTexture.h"
#include "kit/render/Texture.h"
#include "kit/render/TextureAtlas.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundDecoder.h"
#include "kit/sound/SoundTransform.h"
#include "kit/ui/ScrollContainer.h"
#include "kit/text/TextFonts.h"
#include "kit/util/Log.h"

namespace pelk {

namespace {

constexpr const char* UI_FONT_NAME = "Comfortaa";
// The intro's picture in the preload atlas, and the automatic item that places it.
constexpr const char* TITLE_SQUARE = "titleSquare";

std::vector<std::uint8_t> fontBytes(std::string_view name) {
    const auto bytes = embeddedFonts::file(name);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

Root::Root() {
    registerFonts();
    if (auto* platform = Platform::instance()) {
        // Without a platform or a stage nothing is registered, and going to the background then
        // does not silence the music from here.
        if (auto stage = platform->stage.lock()) {
            _eventMap.addMap(*stage, kit::Stage::DEACTIVATE, kit::listen(this, &Root::onDeactivate));
        }
    }
    _eventMap.addMap(*this, kit::Event::ADDED_TO_STAGE, kit::listen(this, &Root::onAddedToStage));
}

Root::~Root() = default;

void Root::onAddedToStage() {
    // Being added a second time does nothing: the start-up splash is dropped on the first time,
    // when this scene is there to cover the screen.
    if (_onStage) return;
    _onStage = true;
    if (_nativeBackground) _nativeBackground->removeFromParent();
    _nativeBackground.reset();
}

// The loop keeps running at volume 0. Clearing startedMusic matters as well: createMenu() reads it
// and then starts the menu's own sound transform silent.
void Root::onDeactivate() {
    if (soundInstance) soundInstance->setVolume(0);
    startedMusic = false;
}

void Root::onQueueProgress(double progress) {
    // A queue progress of 0.8 shows as 0.6, since the queue owns three quarters of the circle.
    if (progressBar) progressBar->setRatio(progress * QUEUE_SHARE);
    // Exactly 1 is the sign that the queue has ended; lower values just move the circle.
    if (progress != 1) return;
    GameState::instance().setLoadedPuzzles();
    cacheThumb();
}

void Root::onIntroStickerDone() {
    _doneIntroSticker = true;
    if (_doneIntroLoad) createMenu();
}

void Root::onMenuShown() {
    newTable->setTouchable(true);
    if (!titleSquareSticker || !newTable->titlePage()) return;
    // Held through the move: the root's list is the square's only owner until the title page takes it.
    const auto square = titleSquareSticker;
    square->removeFromParent();
    square->setY(square->y() - (newTable->pages() ? newTable->pages()->y() : 0));
    newTable->titlePage()->addChild(square);
}

std::shared_ptr<kit::Texture> Root::texture(const std::string& name) {
    return assets ? assets->getTexture(name) : nullptr;
}

std::vector<std::shared_ptr<kit::Texture>> Root::textures(const std::string& prefix) {
    return assets ? assets->getTextures(prefix) : std::vector<std::shared_ptr<kit::Texture>>{};
}

std::shared_ptr<LayoutData> Root::layout(const std::string& name) { return assets ? assets->getLayout(name) : nullptr; }

std::shared_ptr<PuzzleData> Root::puzzle(const std::string& name) { return assets ? assets->getPuzzle(name) : nullptr; }

void Root::playSound(const std::string& name) {
    if (auto sound = assets ? assets->getSound(name) : nullptr) SoundManager::playSoundFX(sound);
}

void Root::registerFonts() {
    auto& fonts = kit::TextFonts::instance();
    if (!fonts.isRegistered(UI_FONT_NAME)) fonts.registerTrueTypeBytes(UI_FONT_NAME, fontBytes("Comfortaa-Bold.ttf"));
    if (!fonts.isRegistered(HEAVY_FONT)) fonts.registerTrueTypeBytes(HEAVY_FONT, fontBytes("Lato-Black.ttf"));
    uiFont = UI_FONT_NAME;
}

const std::shared_ptr<kit::RenderTexture>& Root::makeRenderCanvas() {
    if (!renderCanvas) {
        const double side = std::max<double>(CanvasRegions::MIN_SIDE, Constants::layoutWidth);
        renderCanvas = kit::RenderTexture::create(side, side, true, 1);
    }
    return renderCanvas;
}

void Root::start(std::shared_ptr<kit::DisplayObject> splash, const std::shared_ptr<kit::Texture>& splashTexture,
                 std::shared_ptr<VandrelAssetManager> assetManager, kit::Bitmap preloadImage,
                 std::string_view preloadXML) {
    if (splash) {
        if (_onStage) {
            splash->removeFromParent();
        } else {
            _nativeBackground = std::move(splash);
        }
    }
    const double scaleFactor = Constants::scaleFactor;
    // The splash's own upload, measured in points.
    auto backgroundTexture =
        splashTexture ? kit::Texture::atScale(splashTexture, scaleFactor) : kit::Texture::fromPixels(0, 0, nullptr);
    assets = std::move(assetManager);
    if (auto* platform = Platform::instance()) platform->loadSaveXML();
    introAtlas =
        kit::TextureAtlas::fromXml(kit::Texture::fromBitmap(std::move(preloadImage), scaleFactor), preloadXML);

    backgroundImage = std::make_shared<kit::Image>(backgroundTexture);
    addChild(backgroundImage);
    backgroundImage->setWidth(Constants::layoutWidth);
    backgroundImage->setHeight(Constants::layoutHeight);
    AutoSizer::instance().addElement(backgroundImage, "background");

    const double e = Constants::layoutScaleEffect;
    progressBar = std::make_shared<ProgressBar>(introAtlas);
    progressBar->setX(Constants::layoutWidth / 2.0);
    progressBar->setScale(1 + e);
    progressBar->setY(backgroundTexture->height() - 180 - 20 * e);
    AutoSizer::instance().addElement(progressBar, "loading");
    progressBar->setAlpha(0);
    addChild(progressBar);
    auto fadeIn = kit::Juggler::instance().tween(progressBar, LOADING_FADE_SECONDS, {{"alpha", 1}});
    fadeIn->setDelay(LOADING_FADE_DELAY).setOwner(guard());
    _loadingFadeIn = fadeIn;

    if (!assets) return;
    assets->loadQueue([this, alive = guard()](double progress) {
        if (alive.isAlive()) onQueueProgress(progress);
    });
}

// Works as a chain: each call takes the next stage, and that stage's completion calls it again.
// The counter is one ahead of the index, so with 3 stages the first three calls render indexes 0
// to 2 and the fourth finds 4 > 3 and ends the loading. With no stages the first call ends it, so
// the division by n further down never meets zero.
void Root::cacheThumb() {
    ++_cachedThumbStage;
    const auto& stages = PuzzleLister::instance().stageDatas();
    const auto n = static_cast<int>(stages.size());
    if (_cachedThumbStage > n) {
        _doneIntroLoad = true;
        if (_doneIntroSticker) createMenu();
        return;
    }
    // Held while its thumbnails render: a stage the lister drops meanwhile must not go from under them.
    const auto stage = stages[static_cast<std::size_t>(_cachedThumbStage - 1)];
    cacheStageThumbnails(stage, [this, alive = guard()] {
        if (alive.isAlive()) cacheThumb();
    });
    // Read after the request: a stage done at once has moved the counter on already, and the ratio clamps at 1.
    if (!progressBar) return;
    // With 4 stages, the second gives 0.75 + 0.25 * 2 / 4 = 0.875. Storing the new tween cancels
    // the one before it, so two never pull at the ratio together.
    auto fill = kit::Juggler::instance().tween(progressBar, THUMB_RATIO_SECONDS,
                                               {{"ratio", QUEUE_SHARE + (1 - QUEUE_SHARE) * _cachedThumbStage / n}});
    fill->setOwner(guard());
    _ratioTween = fill;
}

void Root::cacheStageThumbnails(const std::shared_ptr<const StageData>& stage, std::function<void()> onCached) {
    ThumbnailCache::instance().cacheSingleStage(stage, std::move(onCached));
}

void Root::startMusic() {
    // Decoded a slice a frame while the delay runs, so that no frame pays for the whole piece.
    const auto bytes = MENU_MUSIC.bytes();
    kit::SoundDecoder::decode(
        {bytes.begin(), bytes.end()},
        [this](std::shared_ptr<kit::Sound> music, const std::string& error) {
            if (!music) {
                kit::Log::line("menu music: " + error);
                return;
            }
            _menuMusic = std::move(music);
            if (_isMusicDue) playMusic();
        },
        guard());
    _musicStart = kit::Juggler::instance().delayCall(
        [this] {
            _isMusicDue = true;
            if (_menuMusic) playMusic();
        },
        MUSIC_DELAY, guard());
}

void Root::playMusic() {
    // The channel keeps the sound for as long as it plays.
    soundInstance = std::exchange(_menuMusic, nullptr)->playMusic(kit::Sound::LOOP_FOREVER);
    startedMusic = !SysAudio::isMusicPlaying() && GameState::instance().enabledMusic();
    // Silent rather than stopped, so the menu can fade it in later.
    if (!startedMusic && soundInstance) soundInstance->setVolume(0);
}

void Root::playIntro() {
    if (!introAtlas || titleSquareSticker || _doneIntroSticker) return;
    auto texture = introAtlas->getTexture(TITLE_SQUARE);
    if (!texture) {
        // With no square to peel on, the intro is over: the menu waits for the loading alone.
        kit::Log::line(std::string("intro: the preload atlas has no \"") + TITLE_SQUARE +
                       "\"; the menu follows the loading");
        onIntroStickerDone();
        return;
    }
    const double e = Constants::layoutScaleEffect;
    titleSquareSticker = std::make_shared<Sticker>(texture);
    titleSquareSticker->setX((Constants::layoutWidth - texture->width()) / 2 - 40 * e);
    titleSquareSticker->setY(Constants::layoutHeight / 4.5 - texture->height() / 2 - 70 * e);
    titleSquareSticker->setScale(1 + 0.32 * e);
    addChild(titleSquareSticker);
    // Stays registered for the whole run, on the title page too.
    AutoSizer::instance().addElement(titleSquareSticker, TITLE_SQUARE, true);

    // Folded away to the top left, then peeled on: the square lies flat when its node reaches the origin.
    const auto& node = titleSquareSticker->animationNode;
    node->setX(TITLE_FOLD_OFFSET);
    node->setY(TITLE_FOLD_OFFSET);
    auto& juggler = kit::Juggler::instance();
    auto peelX = juggler.tween(node, TITLE_PEEL_X_SECONDS, {{"x", 0}}, kit::Transitions::EASE_OUT);
    peelX->setDelay(TITLE_PEEL_DELAY).setOwner(guard());
    _titlePeelX = peelX;
    auto peelY = juggler.tween(node, TITLE_PEEL_Y_SECONDS, {{"y", 0}}, kit::Transitions::EASE_OUT);
    peelY->setDelay(TITLE_PEEL_DELAY).setOwner(guard());
    _titlePeelY = peelY;
    _introStickerDone =
        kit::Juggler::instance().delayCall([this] { onIntroStickerDone(); }, INTRO_STICKER_SECONDS, guard());
}

void Root::createMenu() {
    if (newTable) return;
    if (auto* platform = Platform::instance()) {
        if (auto stage = platform->stage.lock()) {
            _eventMap.removeMap(*stage, kit::Stage::DEACTIVATE, kit::listen(this, &Root::onDeactivate));
        }
    }
    newTable = std::make_shared<Table>();
    newTable->setMusic(soundInstance, startedMusic);
    newTable->setBackground(backgroundImage);
    newTable->setAlpha(0);
    newTable->setVisible(false);
    newTable->setTouchable(false);
    addChild(newTable);

    auto& juggler = kit::Juggler::instance();
    if (progressBar) {
        _loadingFadeIn = {};
        _ratioTween = {};
        auto fadeOut = juggler.tween(progressBar, CROSS_FADE_SECONDS, {{"alpha", 0}});
        fadeOut->setOwner(guard()).onComplete([this] {
            auto bar = std::move(progressBar);
            bar->removeFromParent(true);
        });
        _loadingFadeOut = fadeOut;
    }
    auto fadeIn = juggler.tween(newTable, CROSS_FADE_SECONDS, {{"alpha", 1}});
    fadeIn->setOwner(guard())
        .onStart([this] { newTable->setVisible(true); })
        .onComplete([this] { onMenuShown(); });
    _menuFadeIn = fadeIn;
}

// The menu scene owns the open puzzle, so it writes the record; before the menu there is nothing to resume.
void Root::makeResume() {
    if (newTable) newTable->makeResume();
}

void Root::dispose() {
    // The handles go first, so that no tween or delayed call can reach a child while the base
    // class takes the scene apart.
    _loadingFadeIn = {};
    _ratioTween = {};
    _loadingFadeOut = {};
    _musicStart = {};
    _introStickerDone = {};
    _titlePeelX = {};
    _titlePeelY = {};
    _menuFadeIn = {};
    _eventMap.removeAllMappedEvents();
    kit::Sprite::dispose();
}

}  // namespace pelk
