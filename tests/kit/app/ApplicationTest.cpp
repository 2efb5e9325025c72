#include <gtest/gtest.h>

#include "kit/sys/System.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "kit/anim/Juggler.h"
#include "kit/app/Application.h"
#include "kit/display/Button.h"
#include "kit/display/Image.h"
#include "kit/display/MovieClip.h"
#include "kit/display/Quad.h"
#include "kit/display/ResizeEvent.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/render/Bitmap.h"
#include "kit/render/RenderTexture.h"
#include "kit/text/TextField.h"
#include "kit/app/StatisticsDisplay.h"
#include "kit/render/Texture.h"
#include "kit/sys/Desktop.h"
#include "kit/sys/RecordingDesktop.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Log.h"

#include <GLES2/gl2.h>
#include "kit/app/SmallWindow.h"
#include "kit/render/GlTexture.h"

// SDL's offscreen window leaks a little inside Mesa at exit; nothing of ours is hidden by this, as the other
// test programs keep leak detection on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using kit::Application;
using kit::Event;
using kit::Listener;

// Adds up the seconds the juggler hands it, so a halted juggler shows as a total that stays at 0.
class Counter : public kit::Animatable {
public:
    void advanceTime(double seconds) override { total += seconds; }
    double total = 0;
};

// A 90 × 160 window over SDL's offscreen driver; the stage keeps its 640 × 1136 units.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = kit::test::makeSmallWindow();
        ASSERT_TRUE(app->isValid());
    }
    void TearDown() override {
        // The application goes first, then whatever the test left in the shared juggler and run
        // loop. A call left there could hold references to locals of a test body that has already
        // ended.
        app.reset();
        kit::Juggler::instance().purge();
        kit::RunLoop::instance().clear();
    }

    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    static void pushKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        push(event);
    }
    // A change of the window as the desktop tells it.
    static void window(Uint8 change) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = change;
        push(event);
    }
    static void pushMouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }

    // A button over the stage's bottom right quarter, counting its triggers.
    std::shared_ptr<kit::Button> addQuarterButton(int& triggered) {
        // 320 × 568 is half the stage each way, so the size and the position together cover the
        // area from its middle to its far corner.
        auto button = std::make_shared<kit::Button>(kit::Texture::empty(320, 568));
        button->setPosition(320, 568);
        app->stage()->addChild(button);
        // The listener counts into the caller's variable by reference, so that variable must
        // outlive any turn that can still trigger the button.
        counter = Listener::fromFunction([&triggered](Event&) { ++triggered; });
        button->addEventListener(Event::TRIGGERED, counter);
        return button;
    }

    std::unique_ptr<Application> app;
    Listener counter = Listener::fromFunction([](Event&) {});
};

TEST_F(ApplicationTest, keysArriveOnTheStageAndEscapeIsTheBackKey) {
    std::vector<std::uint32_t> codes;
    // The cast holds because this listener is added for KEY_DOWN alone.
    auto listener = Listener::fromFunction([&](Event& e) { codes.push_back(static_cast<kit::KeyboardEvent&>(e).keyCode); });
    app->stage()->addEventListener(kit::KeyboardEvent::KEY_DOWN, listener);
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_AC_BACK);
    pushKey(SDLK_k);
    app->runTurn(-1);
    // Both Escape and SDL's own back key give BACK. SDL names the letter key by its lower-case
    // code, 107, and the stage gets the upper-case 75.
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{kit::KeyboardEvent::BACK, kit::KeyboardEvent::BACK, 75}));
}

// A Back key that no handler consumes asks for the close as the window's close button does; a consumed one, or
// any other key, does not.
TEST_F(ApplicationTest, aBackKeyNoHandlerConsumesClosesLikeTheWindow) {
    int requests = 0;
    // A set handler takes the close request, so the application does not quit and later turns can
    // go on counting.
    app->setOnCloseRequest([&] { ++requests; });
    bool consumes = true;
    auto consumer = Listener::fromFunction([&](Event& e) {
        if (consumes) static_cast<kit::KeyboardEvent&>(e).preventDefault();
    });
    app->stage()->addEventListener(kit::KeyboardEvent::KEY_DOWN, consumer);
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_BACKSPACE);
    app->runTurn(-1);
    EXPECT_EQ(requests, 0);
    // With nothing consumed, Backspace and k still ask for no close, so the outcome depends on the
    // key as well as on preventDefault.
    consumes = false;
    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_k);
    app->runTurn(-1);
    EXPECT_EQ(requests, 0);
    pushKey(SDLK_ESCAPE);
    app->runTurn(-1);
    EXPECT_EQ(requests, 1);
}

TEST_F(ApplicationTest, aClickInTheWindowTriggersAButtonOnTheStage) {
    int triggered = 0;
    auto button = addQuarterButton(triggered);
    // The window shows the stage at 0.140625 pixels a unit: the button's quarter starts at (45, 80).
    pushMouse(SDL_MOUSEBUTTONDOWN, 20, 20);
    // At the window's scale (20, 20) is about (142, 141) on the stage, well short of the button's
    // corner at (320, 568).
    pushMouse(SDL_MOUSEBUTTONUP, 20, 20);
    app->runTurn(-1);
    EXPECT_EQ(triggered, 0);
    pushMouse(SDL_MOUSEBUTTONDOWN, 60, 100);
    app->runTurn(-1);
    EXPECT_EQ(button->state(), kit::Button::STATE_DOWN);
    // The release names a point far outside the button, with no motion event before it, and the
    // click is still expected to count.
    pushMouse(SDL_MOUSEBUTTONUP, 5, 5);
    app->runTurn(-1);
    EXPECT_EQ(triggered, 1);
}

// Scripted input takes the desktop's path: a pushed press, drag and release move a button's touch as the mouse
// does; a pushed key arrives as the code asked for; a pushed close box asks for the close.
TEST_F(ApplicationTest, pushedPointerKeysAndCloseTakeTheDesktopsPath) {
    int triggered = 0;
    auto button = addQuarterButton(triggered);
    app->pushPointer(Application::PointerPhase::Down, 60, 100);
    app->runTurn(-1);
    EXPECT_EQ(button->state(), kit::Button::STATE_DOWN);
    // Ten pixels are about 71 stage units, and (70, 110) is still inside the button's quarter, so
    // the release triggers it.
    app->pushPointer(Application::PointerPhase::Move, 70, 110);
    app->pushPointer(Application::PointerPhase::Up, 70, 110);
    app->runTurn(-1);
    EXPECT_EQ(triggered, 1);

    std::vector<std::uint32_t> downs, ups;
    auto down = Listener::fromFunction([&](Event& e) { downs.push_back(static_cast<kit::KeyboardEvent&>(e).keyCode); });
    auto up = Listener::fromFunction([&](Event& e) { ups.push_back(static_cast<kit::KeyboardEvent&>(e).keyCode); });
    // Consumes the key presses so that the Back codes pushed below ask for no close. No close
    // handler is set yet, so an unconsumed one would make the application quit.
    auto consumer = Listener::fromFunction([](Event& e) { static_cast<kit::KeyboardEvent&>(e).preventDefault(); });
    app->stage()->addEventListener(kit::KeyboardEvent::KEY_DOWN, down);
    app->stage()->addEventListener(kit::KeyboardEvent::KEY_DOWN, consumer);
    app->stage()->addEventListener(kit::KeyboardEvent::KEY_UP, up);
    const std::vector<std::uint32_t> codes = {kit::KeyboardEvent::BACK, 75, kit::KeyboardEvent::BACKSPACE,
                                              kit::KeyboardEvent::LEFT, kit::KeyboardEvent::ENTER, '7'};
    for (std::uint32_t code : codes) EXPECT_TRUE(app->pushKey(code)) << code;
    // Escape's own code is the Back key's.
    EXPECT_TRUE(app->pushKey(27));
    app->runTurn(-1);
    // Each pushed key gives a KEY_DOWN and a KEY_UP, so both lists must match the same seven
    // codes, with 27 arriving last as BACK.
    std::vector<std::uint32_t> expected = codes;
    expected.push_back(kit::KeyboardEvent::BACK);
    EXPECT_EQ(downs, expected);
    EXPECT_EQ(ups, expected);
    // A letter is asked for by its upper-case code: 'k' is 107, not the 75 accepted above, so it
    // is refused like 0 and 500. isKeyCode and pushKey have to agree on each of them.
    for (std::uint32_t none : {0u, std::uint32_t{'k'}, 500u}) {
        EXPECT_FALSE(Application::isKeyCode(none)) << none;
        EXPECT_FALSE(app->pushKey(none)) << none;
    }

    int requests = 0;
    app->setOnCloseRequest([&] { ++requests; });
    app->pushCloseRequest();
    app->runTurn(-1);
    EXPECT_EQ(requests, 1);
}

TEST_F(ApplicationTest, stoppingHaltsTheJugglerWhileTimersGoOn) {
    auto counter = std::make_shared<Counter>();
    kit::Juggler::instance().add(counter);
    int timers = 0;
    // Posted to the run loop, not the juggler, so it is expected to run even in a turn where the
    // application is stopped.
    kit::RunLoop::instance().post([&] { ++timers; });
    app->stop();
    app->runTurn(0.5);
    EXPECT_EQ(timers, 1);
    EXPECT_EQ(counter->total, 0);
    app->start();
    app->runTurn(0.25);
    // The 0.5 seconds of the stopped turn are dropped, not saved up: after the start the total is
    // just the 0.25 of this turn.
    EXPECT_DOUBLE_EQ(counter->total, 0.25);
    app->setFrameRate(0.1);
    EXPECT_DOUBLE_EQ(app->frameRate(), 0.1);
}

class StepRecorder : public kit::Animatable {
public:
    void advanceTime(double seconds) override { steps.push_back(seconds); }
    std::vector<double> steps;
};

// A game stops its clock in the background and runs it again on activation, as the phone's runtime does. The
// real loop then hands the first frame back one frame's time at most, not the time since its last frame.
TEST_F(ApplicationTest, theFirstFrameBackFromTheBackgroundAdvancesTheClockByOneFrameAtMost) {
    auto recorder = std::make_shared<StepRecorder>();
    kit::Juggler::instance().add(recorder);
    std::size_t stepsBeforeActivation = 0;
    bool isActivated = false;
    auto onDeactivate = Listener::fromFunction([&](Event&) {
        app->stop();
        app->setFrameRate(2);
    });
    auto onActivate = Listener::fromFunction([&](Event&) {
        app->start();
        app->setFrameRate(60);
        stepsBeforeActivation = recorder->steps.size();
        isActivated = true;
    });
    app->stage()->addEventListener(kit::Stage::DEACTIVATE, onDeactivate);
    app->stage()->addEventListener(kit::Stage::ACTIVATE, onActivate);
    auto& loop = kit::RunLoop::instance();
    loop.setTimeout([&] { window(SDL_WINDOWEVENT_MINIMIZED); }, 100);
    loop.setTimeout([&] { window(SDL_WINDOWEVENT_RESTORED); }, 1300);
    // A few frames after the activation, or at the latest when a loaded machine has kept them from coming.
    app->setOnFrame([&] {
        if (isActivated && recorder->steps.size() >= stepsBeforeActivation + 3) app->quit();
    });
    loop.setTimeout([&] { app->quit(); }, 20000);
    EXPECT_EQ(app->run(), 0);
    app->setOnFrame(nullptr);

    ASSERT_GT(stepsBeforeActivation, 0u);
    ASSERT_GT(recorder->steps.size(), stepsBeforeActivation);
    EXPECT_LE(recorder->steps[stepsBeforeActivation], 1.0 / 60 + 1e-9);
}

// The window's first draw, made before any frame so that the driver's compile is not a frame's, keeps nothing.
TEST_F(ApplicationTest, aNewWindowKeepsNoTextureOfItsFirstDraw) {
    app.reset();
    const int textures = kit::GlTexture::liveCount();
    app = kit::test::makeSmallWindow();
    ASSERT_TRUE(app->isValid());
    EXPECT_EQ(kit::GlTexture::liveCount(), textures);
}

TEST_F(ApplicationTest, theStartUpLayerIsDrawnAboveTheStage) {
    app->stage()->addChild(std::make_shared<kit::Quad>(640, 1136, 0xFF0000));
    app->overlay()->addChild(std::make_shared<kit::Quad>(10, 10, 0x0000FF));
    kit::Bitmap shot;
    // The picture is taken inside the drawn callback, as a back buffer's contents are not
    // guaranteed once the buffers have been swapped.
    app->setOnDrawn([&] { shot = app->readBackBuffer(); });
    app->runTurn(1.0 / 60);
    ASSERT_EQ(shot.width(), 90);
    // The overlay is laid out in window pixels: its 10 × 10 quad covers (5, 5), whereas at the
    // stage's scale it would be only about 1.4 pixels wide. Colours read as alpha, red, green,
    // blue from the high byte down.
    EXPECT_EQ(shot.pixelAt(5, 5), 0xFF0000FFu);
    EXPECT_EQ(shot.pixelAt(50, 100), 0xFFFF0000u);
}

TEST_F(ApplicationTest, aClipRectangleCutsTheWindowPictureTheRightWayUp) {
    // A 640 × 1136 stage in a window of 90 × 160: 0.140625 pixels a unit, 0.125 pixel down.
    auto sprite = std::make_shared<kit::Sprite>();
    sprite->addChild(std::make_shared<kit::Quad>(640, 1136, 0x00FF00));
    sprite->setClipRect(kit::Rectangle{0, 0, 320, 256});
    app->stage()->addChild(sprite);
    kit::Bitmap shot;
    app->setOnDrawn([&] { shot = app->readBackBuffer(); });
    app->runTurn(1.0 / 60);
    ASSERT_EQ(shot.height(), 160);
    // The clip covers x 0..45 and y 0..36 of the window: the top left, not the bottom left.
    EXPECT_EQ(shot.pixelAt(10, 10), 0xFF00FF00u);
    EXPECT_EQ(shot.pixelAt(60, 10), 0xFF000000u);
    EXPECT_EQ(shot.pixelAt(10, 50), 0xFF000000u);
    // GL counts window rows from the bottom. A clip rectangle passed on without turning it over
    // would show y 124..160 instead, and this pixel would be green.
    EXPECT_EQ(shot.pixelAt(10, 150), 0xFF000000u);
}

TEST_F(ApplicationTest, aWindowResizeTellsTheStageItsPixelsAndRefitsTheViewport) {
    int width = 0, height = 0, resizes = 0;
    auto listener = Listener::fromFunction([&](Event& e) {
        width = static_cast<kit::ResizeEvent&>(e).width;
        height = static_cast<kit::ResizeEvent&>(e).height;
        ++resizes;
    });
    app->stage()->addEventListener(Event::RESIZE, listener);
    // The first turn tells of the window's size, whoever listens by then.
    app->runTurn(-1);
    EXPECT_EQ(resizes, 1);
    app->runTurn(-1);
    EXPECT_EQ(resizes, 1);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    push(event);
    // Two size changes queued for one turn make one RESIZE, which takes the count from 1 to 2.
    push(event);
    app->runTurn(-1);
    EXPECT_EQ(resizes, 2);
    // The pushed events leave their size fields at 0, so the 90 × 160 has to come from the window
    // itself.
    EXPECT_EQ(width, 90);
    EXPECT_EQ(height, 160);
    const kit::Rectangle& viewport = app->stage()->viewport();
    EXPECT_DOUBLE_EQ(viewport.width, 90);
    // At 0.140625 pixels a unit the stage is 159.75 pixels high. Half of the 0.25 left over lies
    // above it.
    EXPECT_NEAR(viewport.y, 0.125, 1e-9);
    // 326 dots an inch over 640 pixels: this window measures 640 units across.
    EXPECT_NEAR(app->screenDpi(), 326.0 * 90 / 640, 1e-9);
    // Each source of the resolution is tried alone. The environment variable and the System value
    // belong to the whole process, so each is withdrawn before the next is tried, and later tests
    // get the computed value again.
    setenv("PELK_SCREEN_DPI", "163", 1);
    EXPECT_DOUBLE_EQ(app->screenDpi(), 163);
    unsetenv("PELK_SCREEN_DPI");
    kit::System::setScreenDpi(200);
    EXPECT_DOUBLE_EQ(app->screenDpi(), 200);
    kit::System::setScreenDpi(std::nullopt);
    app->setScreenDpi(480);
    EXPECT_DOUBLE_EQ(app->screenDpi(), 480);
}

// Only a window out of sight is the background: focus going to another window keeps the game running.
TEST_F(ApplicationTest, minimisingAndHidingReachTheStageAsOneNoticePerChangeAndFocusAloneNone) {
    std::vector<std::string> notices;
    auto listener = Listener::fromFunction([&](Event& e) { notices.push_back(e.type()); });
    app->stage()->addEventListener(kit::Stage::ACTIVATE, listener);
    app->stage()->addEventListener(kit::Stage::DEACTIVATE, listener);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    app->runTurn(-1);
    EXPECT_TRUE(app->isActive());
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_HIDDEN);
    app->runTurn(-1);
    EXPECT_FALSE(app->isActive());
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    app->runTurn(-1);
    EXPECT_FALSE(app->isActive());
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_SHOWN);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_HIDDEN);
    app->runTurn(-1);
    EXPECT_EQ(notices, (std::vector<std::string>{"deactivate", "activate", "deactivate"}));
}

TEST_F(ApplicationTest, closingTheWindowQuitsUnlessAHandlerTakesItAndAnAskedExitKeepsItsCode) {
    auto desktop = std::make_shared<kit::RecordingDesktop>();
    // The recording desktop notes the exit code where a real exit would end the test process. The
    // one it replaces is kept, to be put back at the end.
    auto previous = kit::Desktop::install(desktop);
    auto close = [] {
        SDL_Event event{};
        event.type = SDL_QUIT;
        push(event);
    };
    int requests = 0;
    app->setOnCloseRequest([&] { ++requests; });
    close();
    app->runTurn(-1);
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(app->isQuitting());

    // The handler's own way out: the desktop's exit, which arrives as the same quit message.
    desktop->exit(3);
    // With an exit code recorded, the same quit message passes the close handler by: requests
    // stays at 1, and run() returns the 3.
    close();
    app->runTurn(-1);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(app->run(), 3);

    auto other = kit::test::makeSmallWindow();
    // The desktop still holds the 3 from the first exit. Clearing it lets the second application,
    // which has no close handler, quit by the window alone and return 0.
    desktop->exitCode.reset();
    close();
    other->runTurn(-1);
    EXPECT_TRUE(other->isQuitting());
    EXPECT_EQ(other->run(), 0);
    // The checks above are EXPECTs, so a failed one still gets here and later tests find the
    // earlier desktop installed.
    kit::Desktop::install(previous);
}

TEST_F(ApplicationTest, statisticsAreDrawnOverEverythingAndCountOnlyTheGamesDrawing) {
    app->stage()->addChild(std::make_shared<kit::Quad>(640, 1136, 0xFFFFFF));
    EXPECT_FALSE(app->showsStatistics());
    app->setShowsStatistics(true);
    ASSERT_NE(app->statisticsDisplay(), nullptr);
    kit::Bitmap shot;
    app->setOnDrawn([&] { shot = app->readBackBuffer(); });
    app->runTurn(1.0 / 60);
    // 1/60 second is 16.67 ms, shown to one decimal. The one draw call is the white quad; drawing
    // the figures themselves adds none.
    EXPECT_EQ(app->statisticsDisplay()->text(), "draw calls 1\nframe 16.7 ms");
    // The figures' dark backdrop at the top left, the white stage elsewhere.
    EXPECT_LT(shot.pixelAt(1, 1) & 0xFF, 0x80u);
    EXPECT_EQ(shot.pixelAt(80, 150), 0xFFFFFFFFu);
    app->setShowsStatistics(false);
    EXPECT_EQ(app->statisticsDisplay(), nullptr);
}

// Each change after an idle frame is drawn once, and the frame after it is skipped again; setting what a thing
// already is changes nothing.
TEST_F(ApplicationTest, aFrameInWhichNothingChangedIsSkippedAndAnyChangeIsDrawn) {
    auto quad = std::make_shared<kit::Quad>(320, 568, 0xFF0000);
    auto image = std::make_shared<kit::Image>(kit::Texture::empty(10, 10));
    auto canvas = kit::RenderTexture::create(16, 16);
    auto shown = std::make_shared<kit::Image>(canvas);
    auto clip = std::make_shared<kit::Sprite>();
    auto text = std::make_shared<kit::TextField>(200, 40, "one");
    auto movie = std::make_shared<kit::MovieClip>(
        std::vector<std::shared_ptr<kit::Texture>>{kit::Texture::empty(8, 8), kit::Texture::empty(8, 8)}, 10);
    for (const auto& object : std::vector<std::shared_ptr<kit::DisplayObject>>{quad, image, shown, clip, text, movie}) {
        app->stage()->addChild(object);
    }
    const auto drawnBy = [&](const std::function<void()>& change) {
        const auto before = app->drawnFrames();
        change();
        app->runTurn(1.0 / 60);
        return app->drawnFrames() - before;
    };
    EXPECT_EQ(drawnBy([] {}), 1u) << "the first frame";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(drawnBy([] {}), 0u) << "an idle frame " << i;

    struct Case {
        const char* what;
        std::function<void()> change;
        bool isDrawn;
    };
    const Case cases[] = {
        {"x moved", [&] { quad->setX(10); }, true},
        {"x set to what it is", [&] { quad->setX(10); }, false},
        {"faded", [&] { quad->setAlpha(0.5); }, true},
        {"alpha set to what it is", [&] { quad->setAlpha(0.5); }, false},
        {"hidden", [&] { quad->setVisible(false); }, true},
        {"shown", [&] { quad->setVisible(true); }, true},
        {"recoloured", [&] { quad->setColour(0x00FF00); }, true},
        {"a child added", [&] { app->stage()->addChild(std::make_shared<kit::Quad>(5, 5)); }, true},
        {"a child removed", [&] { app->stage()->removeChildAt(app->stage()->numChildren() - 1); }, true},
        {"children reordered", [&] { app->stage()->swapChildren(quad.get(), image.get()); }, true},
        {"another texture", [&] { image->setTexture(kit::Texture::empty(10, 10)); }, true},
        {"a render texture drawn into", [&] { canvas->draw(*quad); }, true},
        {"a clip rectangle", [&] { clip->setClipRect(kit::Rectangle{0, 0, 5, 5}); }, true},
        {"the same clip rectangle", [&] { clip->setClipRect(kit::Rectangle{0, 0, 5, 5}); }, false},
        {"another text", [&] { text->setText("two"); }, true},
        {"the same text", [&] { text->setText("two"); }, false},
        {"a movie clip's next frame", [&] {
             movie->play();
             movie->advanceTime(0.15);
         }, true},
        {"the movie clip within its frame", [&] { movie->advanceTime(0.01); }, false},
        {"a window resize", [&] { app->setWindowSize(100, 180); }, true},
        {"the statistics shown", [&] { app->setShowsStatistics(true); }, true},
        {"the statistics hidden", [&] { app->setShowsStatistics(false); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(drawnBy(c.change), c.isDrawn ? 1u : 0u);
        EXPECT_EQ(drawnBy([] {}), 0u) << "the idle frame after it";
    }

    // Every step of a tween is drawn, and nothing once it has ended.
    kit::Juggler::instance().tween(quad, 2.5 / 60, {{"y", 100}});
    EXPECT_EQ(drawnBy([] {}) + drawnBy([] {}) + drawnBy([] {}), 3u);
    EXPECT_EQ(quad->y(), 100);
    EXPECT_EQ(drawnBy([] {}), 0u);
}

// What an idle frame skipped is no loss: the next change shows on the screen.
TEST_F(ApplicationTest, aPropertyChangedAfterAnIdleFrameReachesTheWindow) {
    auto quad = std::make_shared<kit::Quad>(640, 1136, 0xFF0000);
    app->stage()->addChild(quad);
    app->runTurn(1.0 / 60);
    app->runTurn(1.0 / 60);
    const auto drawn = app->drawnFrames();
    quad->setColour(0x0000FF);
    kit::Bitmap shot;
    app->setOnDrawn([&] { shot = app->readBackBuffer(); });
    app->runTurn(1.0 / 60);
    EXPECT_EQ(app->drawnFrames(), drawn + 1);
    EXPECT_EQ(shot.pixelAt(45, 80), 0xFF0000FFu);
    // A frame whose picture is asked for is drawn, changed or not.
    app->runTurn(1.0 / 60);
    EXPECT_EQ(app->drawnFrames(), drawn + 2);
    // Off, every frame is drawn.
    app->setOnDrawn(nullptr);
    app->setSkipsUnchangedFrames(false);
    app->runTurn(1.0 / 60);
    EXPECT_EQ(app->drawnFrames(), drawn + 3);
}

TEST_F(ApplicationTest, glErrorsAreLoggedOnlyWhenChecked) {
    kit::LogCapture log;
    // GL has no capability with this number, so the call does nothing but record GL_INVALID_ENUM,
    // which is 0x0500.
    glEnable(0x7FFF);
    app->runTurn(1.0 / 60);
    EXPECT_FALSE(log.contains("GL error"));
    // GL keeps an error until it is read, and the unchecked turn did not read it. Clearing it here
    // means the logged error can only come from the second glEnable.
    glGetError();
    app->setChecksGlErrors(true);
    glEnable(0x7FFF);
    app->runTurn(1.0 / 60);
    EXPECT_TRUE(log.contains("[Application] GL error 0x0500"));
}

TEST_F(ApplicationTest, theDesktopScreenSaverFollowsTheGamesSetting) {
    // Both settings are tried, so whichever state SDL started in, one of the two calls has to
    // change it.
    kit::Desktop::instance().setScreenSaverEnabled(true);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    kit::Desktop::instance().setScreenSaverEnabled(false);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

}  // namespace
