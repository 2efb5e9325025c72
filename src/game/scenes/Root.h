#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/embedded/EmbeddedFiles.h"
#include "game/utils/EventMap.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/display/Sprite.h"

namespace kit {
class Bitmap;
class DisplayObject;
class Event;
class Image;
class RenderTexture;
class Sound;
class SoundChannel;
class Texture;
class TextureAtlas;
}  // namespace kit

namespace pelk {

class LayoutData;
class ProgressBar;
class PuzzleData;
class StageData;
class Sticker;
class Table;
class VandrelAssetManager;

// The root scene of the GPU display list, made by the start-up object and living for the whole run. It takes the
// splash over as its background, shows the loading circle while the assets load and the thumbnails render, starts
// the menu music, peels the title square on, and holds the objects the other parts of the game read.
class Root : public kit::Sprite {
public:
    // The four built-in automatic layouts (they convert to their text); only Mid and Tall are ever made current.
    static constexpr embedded::EmbeddedFile LayoutDataAutoMidXML{"LayoutDataAutoMid.xml"};
    static constexpr embedded::EmbeddedFile LayoutDataAutoTallXML{"LayoutDataAutoTall.xml"};
    static constexpr embedded::EmbeddedFile LayoutDataAutoTableOnlyXML{"LayoutDataAutoTableOnly.xml"};
    static constexpr embedded::EmbeddedFile LayoutDataAutoDesktopXML{"LayoutDataAutoDesktop.xml"};
    // The menu music, one loop carried inside the program.
    static constexpr embedded::EmbeddedFile MENU_MUSIC{"menuMusic.mp3"};

    // The font name of the heavy face (the result sticker's count, best counts, the debug menu).
    static constexpr const char* HEAVY_FONT = "Arial Black";

    // The music waits this long after the start-up's first join, in seconds.
    static constexpr double MUSIC_DELAY = 1.4;
    // The loading circle fades in late and slowly, so a fast load never shows it.
    static constexpr double LOADING_FADE_DELAY = 2;
    static constexpr double LOADING_FADE_SECONDS = 1.5;
    // The asset queue fills the circle to this ratio, the thumbnails the rest.
    static constexpr double QUEUE_SHARE = 0.75;
    static constexpr double THUMB_RATIO_SECONDS = 0.75;
    // The title square's peel: its node moves from this offset to the origin, x and y each in its own time.
    static constexpr double TITLE_FOLD_OFFSET = -400;
    static constexpr double TITLE_PEEL_DELAY = 0.2;
    static constexpr double TITLE_PEEL_X_SECONDS = 2.5;
    static constexpr double TITLE_PEEL_Y_SECONDS = 2.175;
    // The intro counts as done half a second before the square lies flat.
    static constexpr double INTRO_STICKER_SECONDS = TITLE_PEEL_DELAY + TITLE_PEEL_Y_SECONDS - 0.5;
    static constexpr double CROSS_FADE_SECONDS = 0.6;

    // The asset manager, published at start-up; null until then.
    static inline std::shared_ptr<VandrelAssetManager> assets;
    // Its records by name; null (or none) while there is no asset manager or no such record.
    static std::shared_ptr<kit::Texture> texture(const std::string& name);
    static std::vector<std::shared_ptr<kit::Texture>> textures(const std::string& prefix);
    static std::shared_ptr<LayoutData> layout(const std::string& name);
    static std::shared_ptr<PuzzleData> puzzle(const std::string& name);
    // A one-shot sound effect, when the sound exists; SoundManager keeps it silent while sound effects are off.
    static void playSound(const std::string& name);
    // The font name text fields use for the interface font; set by registerFonts().
    static inline std::string uiFont;
    // The shared canvas the grid, the palette and the fold-down draw into; made once by makeRenderCanvas(), by
    // the first puzzle that draws: at the start it would cost the first frame 2 ms (its 4 MB on the software
    // renderer).
    static inline std::shared_ptr<kit::RenderTexture> renderCanvas;

    // Registers the embedded interface font (as uiFont) and the heavy face; again is harmless.
    static void registerFonts();
    // Makes renderCanvas on the first call: square, persistent, scale 1, side max(CanvasRegions::MIN_SIDE,
    // layoutWidth).
    static const std::shared_ptr<kit::RenderTexture>& makeRenderCanvas();

    Root();
    ~Root() override;

    // Called once, at root creation: `splash` is the start-up layer's splash picture and `splashTexture` its
    // texture (or null), which the background shows too; the preload atlas comes as its picture and its XML.
    // Starts the asset queue.
    void start(std::shared_ptr<kit::DisplayObject> splash, const std::shared_ptr<kit::Texture>& splashTexture,
               std::shared_ptr<VandrelAssetManager> assetManager, kit::Bitmap preloadImage,
               std::string_view preloadXML);
    // Starts the menu loop after MUSIC_DELAY; silent when other music plays or the music option is off.
    void startMusic();
    // Peels the title square on; the menu follows once the loading is done too.
    void playIntro();
    // Passes the hibernation's snapshot on to the menu scene, once it exists.
    void makeResume();
    void dispose() override;

    // The playing menu loop, or null before it starts.
    std::shared_ptr<kit::SoundChannel> soundInstance;

    // What the screens and tests look at.
    const std::shared_ptr<ProgressBar>& loadingCircle() const { return progressBar; }
    const std::shared_ptr<kit::Image>& background() const { return backgroundImage; }
    const std::shared_ptr<Sticker>& titleSquare() const { return titleSquareSticker; }
    const std::shared_ptr<kit::TextureAtlas>& preloadAtlas() const { return introAtlas; }
    bool isMusicAudible() const { return startedMusic; }
    bool isLoadingDone() const { return _doneIntroLoad; }
    bool isIntroStickerDone() const { return _doneIntroSticker; }
    // Made once both the loading and the intro sticker are done; null before.
    const std::shared_ptr<Table>& menuScene() const { return newTable; }
    bool hasMenuStarted() const { return newTable != nullptr; }

protected:
    // Has the thumbnail cache render one stage's pictures; onCached follows when they are done, maybe at once.
    virtual void cacheStageThumbnails(const std::shared_ptr<const StageData>& stage, std::function<void()> onCached);

private:
    void onAddedToStage();
    void onDeactivate();
    void onQueueProgress(double progress);
    void cacheThumb();
    void onIntroStickerDone();
    void createMenu();
    void onMenuShown();
    void playMusic();

    int _cachedThumbStage = 0;
    bool _doneIntroSticker = false;
    bool _doneIntroLoad = false;
    std::shared_ptr<ProgressBar> progressBar;
    std::shared_ptr<Table> newTable;
    std::shared_ptr<Sticker> titleSquareSticker;
    std::shared_ptr<kit::Image> backgroundImage;
    std::shared_ptr<kit::TextureAtlas> introAtlas;
    bool startedMusic = false;
    std::shared_ptr<kit::DisplayObject> _nativeBackground;
    bool _onStage = false;

    // One field per purpose; each cancels what it holds when replaced or destroyed.
    kit::TweenHandle _loadingFadeIn;
    kit::TweenHandle _ratioTween;
    kit::TweenHandle _loadingFadeOut;
    kit::DelayedCallHandle _musicStart;
    // The decoded menu loop until it plays, and whether its delay is over.
    std::shared_ptr<kit::Sound> _menuMusic;
    bool _isMusicDue = false;
    kit::DelayedCallHandle _introStickerDone;
    kit::TweenHandle _titlePeelX;
    kit::TweenHandle _titlePeelY;
    kit::TweenHandle _menuFadeIn;

    EventMap _eventMap;
};

}  // namespace pelk
