// The kit on its own: a turning atlas image, a movie clip, a text field, a button that answers the mouse and
// plays a sound, and a panel of three pages that scrolls sideways, the first with a check box.
// With --frames N it steps N frames of 1/60 s and exits; --screenshot writes the last one, --compare checks it
// against a reference picture. Half-way through those frames it clicks the button.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <SDL.h>

#include "kit/anim/Juggler.h"
#include "kit/app/Application.h"
#include "kit/display/Button.h"
#include "kit/display/Image.h"
#include "kit/display/MovieClip.h"
#include "kit/display/Quad.h"
#include "kit/display/Stage.h"
#include "kit/events/Event.h"
#include "kit/display/Sprite.h"
#include "kit/render/Bitmap.h"
#include "kit/render/TextureAtlas.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/sound/SoundMixer.h"
#include "kit/text/TextField.h"
#include "kit/text/TextFonts.h"
#include "kit/ui/Check.h"
#include "kit/ui/ScrollContainer.h"

namespace {

// Draws its pictures and makes its sound in memory, builds one screen from them on a 640 by 1136
// stage, then either hands over to the application's own loop or steps a fixed number of frames.
// The names in the atlas text are the ones the lookups in main use. In the stepped run a made-up
// click goes through SDL, the last frame is read back, and the exit status tells whether saving
// and comparing worked. The listeners hold main's locals by reference, so those locals have to
// live as long as frames are run.
constexpr const char* ATLAS_XML = R"(<TextureAtlas imagePath="example.png">
  <SubTexture name="tile" x="0" y="0" width="64" height="64"/>
  <SubTexture name="button_up" x="64" y="0" width="64" height="32"/>
  <SubTexture name="button_down" x="64" y="32" width="64" height="32"/>
  <SubTexture name="spin_0" x="0" y="64" width="32" height="32"/>
  <SubTexture name="spin_1" x="32" y="64" width="32" height="32"/>
  <SubTexture name="spin_2" x="64" y="64" width="32" height="32"/>
  <SubTexture name="spin_3" x="96" y="64" width="32" height="32"/>
</TextureAtlas>)";

// The atlas picture, drawn by hand so the example needs no files.
kit::Bitmap atlasPicture() {
    // The size has to cover every region of ATLAS_XML: 64 rows for the tile and the two buttons,
    // then 32 rows for four spin frames of 32 pixels each.
    kit::Bitmap bitmap(128, 96);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Squares of 16 pixels: (0, 0) gives 0 + 0, even, and (16, 0) gives 1 + 0, odd, so
            // neighbours differ.
            const bool isChecked = ((x / 16) + (y / 16)) % 2 == 0;
            bitmap.setPixel(x, y, isChecked ? 0xFFE0A020 : 0xFF2060C0);
        }
    }
    for (int y = 0; y < 64; ++y) {
        for (int x = 64; x < 128; ++x) {
            // Both button pictures are drawn in one pass. Row 31 closes the upper one and row 32
            // opens the lower one, so each 64 by 32 region has its own border.
            const bool isEdge = x == 64 || x == 127 || y == 0 || y == 31 || y == 32 || y == 63;
            bitmap.setPixel(x, y, isEdge ? 0xFFFFFFFF : (y < 32 ? 0xFF30A050 : 0xFF207038));
        }
    }
    // Four frames of a dot going round.
    for (int frame = 0; frame < 4; ++frame) {
        // Quarter turns around (16, 16): the dot's centre is at (25, 16), (16, 25), (7, 16) and
        // (16, 7). It reaches at most 9 + 6 = 15 pixels from the middle, so it never spills into
        // the next frame's cell.
        const double angle = frame * std::numbers::pi / 2;
        const double cx = 16 + 9 * std::cos(angle), cy = 16 + 9 * std::sin(angle);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // The added half measures from the middle of the pixel, which keeps the dot
                // symmetrical.
                const bool isDot = std::hypot(x + 0.5 - cx, y + 0.5 - cy) < 6;
                bitmap.setPixel(frame * 32 + x, 64 + y, isDot ? 0xFFF04060 : 0x40FFFFFF);
            }
        }
    }
    return bitmap;
}

// A check box skin of 32 × 32: a white frame on a fill, with a tick when `isTicked`.
std::shared_ptr<kit::Texture> checkSkin(std::uint32_t fill, bool isTicked) {
    kit::Bitmap bitmap(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool isFrame = x < 3 || y < 3 || x > 28 || y > 28;
            // Two strokes: down to the right from (7, 16) to (13, 23), then up to (25, 9).
            const bool isTick = isTicked && ((x >= 7 && x <= 13 && std::abs((y - 16) - (x - 7)) <= 2) ||
                                             (x >= 13 && x <= 25 && std::abs((y - 23) + (x - 13) * 14 / 12) <= 2));
            // The frame wins over the tick, and the tick over the fill. The tick's second stroke
            // ends at x = 25, where 12 * 14 / 12 = 14 puts its middle at y = 9.
            bitmap.setPixel(x, y, isFrame ? 0xFFFFFFFF : (isTick ? 0xFF30E070 : fill));
        }
    }
    return kit::Texture::fromBitmap(bitmap);
}

// A short beep as a WAV file in memory, so the example needs no sound file.
std::vector<std::uint8_t> beepWav() {
    constexpr int RATE = 22050;
    // An eighth of a second: 22050 / 8 gives 2756 samples.
    constexpr int SAMPLES = RATE / 8;
    std::vector<std::uint8_t> bytes;
    // Writes the low byte first, as WAV needs: 22050 is 0x5622, so four bytes of it go out as 22
    // 56 00 00.
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    // Copies exactly four characters without the terminator, so a tag has to be at least that
    // long; "fmt " needs its space.
    auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    tag("RIFF");
    // Counts what follows this field: 36 bytes of headers and 5512 of samples, 5548 together.
    put(36 + SAMPLES * 2, 4);
    tag("WAVE");
    tag("fmt ");
    // The length of the format block: the six fields after it take 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(RATE, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three have to
    // change with the sample width or the channel count.
    put(RATE * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(SAMPLES * 2, 4);
    for (int i = 0; i < SAMPLES; ++i) {
        // Falls in a straight line from 1 to almost 0, so the beep dies away instead of being cut
        // off. The peak of 9000 stays well inside 16 bits.
        const double fade = 1.0 - static_cast<double>(i) / SAMPLES;
        const auto sample = static_cast<std::int16_t>(9000 * fade * std::sin(2 * std::numbers::pi * 660 * i / RATE));
        put(static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

// The result is used as the exit status: 0 for a match, 1 for a missing reference or too many
// differing pixels. The limit is a five-hundredth of the picture, so 640 by 1136 pixels allow
// 1454.
int compare(const kit::Bitmap& shot, const std::string& referencePath) {
    auto reference = kit::Bitmap::load(referencePath);
    if (!reference) {
        std::fprintf(stderr, "no reference picture at %s\n", referencePath.c_str());
        return 1;
    }
    const int different = shot.countDifferentPixels(*reference, 8);
    std::printf("%d of %d pixels differ\n", different, shot.width() * shot.height());
    // Mesa's rasteriser may move an edge pixel or two between versions.
    return different <= shot.width() * shot.height() / 500 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Stays negative without --frames, which selects the application's own loop further down.
    int frames = -1;
    std::string screenshotPath, referencePath;
    // Arguments are read as pairs of flag and value: an unknown flag is skipped with its value,
    // and a last flag without a value is not read.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--frames") frames = std::atoi(argv[i + 1]);
        if (flag == "--screenshot") screenshotPath = argv[i + 1];
        if (flag == "--compare") referencePath = argv[i + 1];
    }

    kit::Application::Settings settings;
    settings.title = "kit example";
    settings.stageWidth = 640;
    settings.stageHeight = 1136;
    kit::Application app(settings);
    // The stage is dereferenced next, so a failed start has to leave here.
    if (!app.isValid()) return 1;
    auto& stage = *app.stage();
    stage.setColour(0x203040);
    // Keep the stage fitted to the window.
    stage.addEventListener(kit::Event::RESIZE, kit::Listener::fromFunction([&](kit::Event&) {
        stage.setViewport(kit::Stage::fitViewport(stage.stageWidth(), stage.stageHeight(), app.windowWidth(),
                                                  app.windowHeight()));
    }));

    kit::TextFonts::instance().registerTrueType("Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    auto atlas = kit::TextureAtlas::fromXml(kit::Texture::fromBitmap(atlasPicture()), ATLAS_XML);

    auto background = std::make_shared<kit::Quad>(640, 1136, 0x304860);
    // Two of the four corners are darker than the rest, which turns the plain fill into a
    // gradient.
    background->setVertexColour(2, 0x101820);
    background->setVertexColour(3, 0x101820);
    stage.addChild(background);

    auto tile = std::make_shared<kit::Image>(atlas->getTexture("tile"));
    // The middle of the 64 by 64 tile, so the rotation set on every frame turns it in place and
    // the position below is that of its centre.
    tile->setPivotX(32);
    tile->setPivotY(32);
    tile->setPosition(320, 300);
    tile->setScale(3);
    stage.addChild(tile);

    auto clip = std::make_shared<kit::MovieClip>(atlas->getTextures("spin_"), 8);
    // A 32 pixel frame at scale 4 is 128 wide, so taking off 64 centres it.
    clip->setPosition(320 - 64, 560);
    clip->setScale(4);
    stage.addChild(clip);
    // The juggler is what moves the clip's time on; it holds the clip until the purge at the end.
    kit::Juggler::instance().add(clip);

    auto title = std::make_shared<kit::TextField>(600, 80, "Kit example", "Sans", 56, 0xFFFFFF, true);
    title->setPosition(20, 40);
    stage.addChild(title);

    auto status = std::make_shared<kit::TextField>(600, 60, "Press the button", "Sans", 32, 0xC0D0E0);
    status->setPosition(20, 1000);
    stage.addChild(status);

    auto button = std::make_shared<kit::Button>(atlas->getTexture("button_up"), "Tap",
                                                atlas->getTexture("button_down"));
    button->textField().setFontName("Sans");
    button->textField().setFontSize(14);
    button->textField().setColour(0xFFFFFF);
    button->setScale(4);
    button->setPosition(320 - 128, 800);
    stage.addChild(button);
    int taps = 0;
    button->addEventListener(kit::Event::TRIGGERED, kit::Listener::fromFunction([&](kit::Event&) {
        ++taps;
        // Gives "Tapped 1 time", then "Tapped 2 times".
        status->setText("Tapped " + std::to_string(taps) + (taps == 1 ? " time" : " times"));
    }));

    // Three pages side by side; the first holds a check box that decides whether a tap beeps.
    auto pages = std::make_shared<kit::ScrollContainer>(640, 110);
    // The tile is 192 wide on screen, so its turning corners reach about 136 below y = 300, to
    // 436. The pages fill 442 to 552, between that and the clip at 560.
    pages->setPosition(0, 442);
    const std::uint32_t pageColours[] = {0x284058, 0x3a5030, 0x583028};
    // Declared outside the loop because the beep listener below reads it; only the first page sets
    // it.
    std::shared_ptr<kit::Check> soundCheck;
    for (int i = 0; i < 3; ++i) {
        auto page = std::make_shared<kit::Sprite>();
        page->addChild(std::make_shared<kit::Quad>(640, 110, pageColours[i]));
        auto caption = std::make_shared<kit::TextField>(600, 40, "Page " + std::to_string(i + 1) + " of 3 - drag sideways",
                                                        "Sans", 24, 0xE0E8F0);
        caption->setPosition(20, 4);
        // Lets a drag that begins on the text go to the page behind it.
        caption->setTouchable(false);
        page->addChild(caption);
        if (i == 0) {
            // Three unticked skins that differ in fill, and a ticked one with the first one's
            // fill.
            soundCheck = std::make_shared<kit::Check>(checkSkin(0xFF304050, false), checkSkin(0xFF607080, false),
                                                      checkSkin(0xFF405468, false), checkSkin(0xFF304050, true));
            soundCheck->setScale(1.5);
            soundCheck->setPosition(200, 50);
            soundCheck->setLabel("Beep on tap");
            soundCheck->label()->setFontName("Sans");
            soundCheck->label()->setFontSize(20);
            soundCheck->label()->setColour(0xFFFFFF);
            soundCheck->setSelected(true);
            page->addChild(soundCheck);
        }
        pages->addChild(page);
    }
    stage.addChild(pages);
    auto pageStatus = std::make_shared<kit::TextField>(600, 30, "Page 1", "Sans", 20, 0xC0D0E0);
    pageStatus->setPosition(20, 1060);
    stage.addChild(pageStatus);
    pages->addEventListener(kit::ScrollContainer::SCROLL_COMPLETE, kit::Listener::fromFunction([&](kit::Event&) {
        pageStatus->setText("Page " + std::to_string(pages->horizontalPageIndex() + 1));
    }));

    std::string soundError;
    auto beep = kit::Sound::fromBytes(beepWav(), &soundError);
    // A sound that can't be made is reported and the example goes on; the listener below tests for
    // it.
    if (!beep) std::fprintf(stderr, "no beep: %s\n", soundError.c_str());
    // A second listener on the same event, independent of the one that counts the taps.
    button->addEventListener(kit::Event::TRIGGERED, kit::Listener::fromFunction([&](kit::Event&) {
        if (beep && soundCheck->isSelected()) beep->play(0, 0, 0.6);
    }));

    // The step is per frame, not per second, so the tile's angle after N frames doesn't depend on
    // the machine's speed.
    app.setOnFrame([&] { tile->setRotation(tile->rotation() + 0.02); });

    if (frames < 0) return app.run();

    // Half-way, a click on the button goes through SDL's own event queue, as a real one would.
    const kit::Point centre = button->localToGlobal({32, 16});
    // The button's middle is (320, 864) on the stage. The viewport turns that into window pixels:
    // one of 320 by 568 at the origin gives (160, 432).
    const kit::Rectangle& viewport = stage.viewport();
    const int clickX = static_cast<int>(viewport.x + centre.x * viewport.width / stage.stageWidth());
    const int clickY = static_cast<int>(viewport.y + centre.y * viewport.height / stage.stageHeight());
    auto click = [&](Uint32 type) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = clickX;
        event.button.y = clickY;
        // SDL copies the event into its queue, so the local one may end here.
        SDL_PushEvent(&event);
    };

    // Filled only by the last frame's callback; with --frames 0 it stays empty.
    kit::Bitmap shot;
    for (int i = 0; i < frames; ++i) {
        // Press and release go into separate turns, so the button is held for a frame in between.
        // It takes at least three frames for both to be sent: with 3 they fall on frames 1 and 2.
        if (i == frames / 2) click(SDL_MOUSEBUTTONDOWN);
        if (i == frames / 2 + 1) click(SDL_MOUSEBUTTONUP);
        // Read from the drawn callback because a back buffer's contents are undefined once it has
        // been swapped.
        if (i == frames - 1) app.setOnDrawn([&] { shot = app.readBackBuffer(); });
        app.runTurn(1.0 / 60);
    }
    int result = 0;
    // A failed save skips the comparison and already decides the exit status.
    if (!screenshotPath.empty() && !shot.savePng(screenshotPath)) result = 1;
    if (result == 0 && !referencePath.empty()) result = compare(shot, referencePath);
    // These singletons outlive main's locals, so they are emptied while the application still
    // exists.
    kit::Juggler::instance().purge();
    kit::SoundMixer::instance().stopAll();
    kit::TextFonts::instance().clear();
    return result;
}
