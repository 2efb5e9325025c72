#include "kit/app/Application.h"

#include <SDL.h>
#include <GLES2/gl2.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "kit/anim/Juggler.h"
#include "kit/app/StatisticsDisplay.h"
#include "kit/display/Image.h"
#include "kit/display/Redraw.h"
#include "kit/display/ResizeEvent.h"
#include "kit/display/Stage.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/input/TouchProcessor.h"
#include "kit/render/Bitmap.h"
#include "kit/render/GlContext.h"
#include "kit/render/ImageDecoder.h"
#include "kit/render/Painter.h"
#include "kit/render/Texture.h"
#include "kit/sys/Desktop.h"
#include "kit/sys/System.h"
#include "kit/text/TextField.h"
#include "kit/time/RunLoop.h"
#include "kit/ui/TextInput.h"
#include "kit/util/Log.h"

namespace kit {

namespace {

// Set by the constructor, and cleared by a destructor only when it still names that object, so
// destroying an older application leaves a newer one current.
Application* currentApplication = nullptr;

// Gives the code that listeners see. Letters become upper case whatever the shift state, so
// SDLK_c, two past SDLK_a, gives 'C'. Other symbols below 128 pass unchanged, and keys without a
// code, such as F1, give 0.
std::uint32_t keyCodeOf(const SDL_Keysym& key) {
    if (key.sym == SDLK_ESCAPE || key.sym == SDLK_AC_BACK || key.scancode == SDL_SCANCODE_AC_BACK) {
        return KeyboardEvent::BACK;
    }
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<std::uint32_t>('A' + (key.sym - SDLK_a));
    switch (key.sym) {
        case SDLK_LEFT: return KeyboardEvent::LEFT;
        case SDLK_RIGHT: return KeyboardEvent::RIGHT;
        case SDLK_UP: return KeyboardEvent::UP;
        case SDLK_DOWN: return KeyboardEvent::DOWN;
        case SDLK_RETURN: return KeyboardEvent::ENTER;
        default: return key.sym >= 0 && key.sym < 128 ? static_cast<std::uint32_t>(key.sym) : 0;
    }
}

// The key whose press arrives as this code: the inverse of keyCodeOf, or SDLK_UNKNOWN.
SDL_Keycode keySymbolOf(std::uint32_t keyCode) {
    switch (keyCode) {
        case KeyboardEvent::BACK:
        case SDLK_ESCAPE: return SDLK_ESCAPE;
        case KeyboardEvent::LEFT: return SDLK_LEFT;
        case KeyboardEvent::RIGHT: return SDLK_RIGHT;
        case KeyboardEvent::UP: return SDLK_UP;
        case KeyboardEvent::DOWN: return SDLK_DOWN;
        default: break;
    }
    // Undoes the upper-casing in keyCodeOf: 'C' is two past 'A' and gives SDLK_c.
    if (keyCode >= 'A' && keyCode <= 'Z') return static_cast<SDL_Keycode>(SDLK_a + (keyCode - 'A'));
    // Lower-case letters arrive as upper-case ones.
    if (keyCode >= 'a' && keyCode <= 'z') return SDLK_UNKNOWN;
    // Zero is refused because keyCodeOf uses it for a key without a code.
    return keyCode > 0 && keyCode < 128 ? static_cast<SDL_Keycode>(keyCode) : SDLK_UNKNOWN;
}

// The workers decode pictures that the game thread frees after their upload. In arenas of their own, glibc keeps
// that memory for the workers alone; in the one arena of the program the game thread's next large allocation (the
// driver's storage for the next texture) reuses it, already in memory, instead of faulting in fresh pages. The
// program's threads allocate little besides: lock contention is no cost here.
void shareOneHeapAcrossThreads() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace

Application::Application(Settings settings) : _settings(std::move(settings)), _frameRate(_settings.frameRate) {
    shareOneHeapAcrossThreads();
    _stage = std::make_shared<Stage>(_settings.stageWidth, _settings.stageHeight);
    _overlay = std::make_shared<Stage>(_settings.windowWidth, _settings.windowHeight);
    _touches = std::make_unique<TouchProcessor>(*_stage);
    _screenDpi = _settings.screenDpi;
    currentApplication = this;

    if (!_settings.opensWindow) {
        _windowWidth = _settings.windowWidth;
        _windowHeight = _settings.windowHeight;
        onWindowResized();
        return;
    }
    // Fingers arrive as touches of their own; the mouse copies SDL would make of them are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        fail(std::string("SDL: ") + SDL_GetError());
        return;
    }
    _hasSdl = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (_settings.needsDisplay && (driver.empty() || driver == "offscreen" || driver == "dummy")) {
        fail("no display (SDL has only its \"" + driver + "\" video driver; DISPLAY and WAYLAND_DISPLAY are unset?)");
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (_settings.isHighDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (_settings.isResizable) flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               _settings.windowWidth, _settings.windowHeight, flags);
    if (!_window) {
        fail(std::string("no window: ") + SDL_GetError());
        return;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        fail(std::string("no GL context: ") + SDL_GetError());
        return;
    }
    SDL_GL_MakeCurrent(_window, _context);
    SDL_GL_SetSwapInterval(0);
    GlContext::contextMade();
    _painter = std::make_unique<Painter>();
    onWindowResized();
    warmUpRenderer();
}

// The touch processor goes before the stage it was built on, and the painter before the context.
Application::~Application() {
    // The stages go first, so their textures are deleted while the context still exists.
    _touches.reset();
    _stage.reset();
    _overlay.reset();
    _statistics.reset();
    _statisticsLayer.reset();
    _painter.reset();
    if (_context) {
        // Announced while the context still exists, before it is deleted.
        GlContext::contextLost();
        SDL_GL_DeleteContext(_context);
    }
    if (_window) SDL_DestroyWindow(_window);
    // Only what the shell started: sound and the desktop services hold their own parts of SDL.
    if (_hasSdl) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    if (currentApplication == this) currentApplication = nullptr;
}

Application* Application::current() { return currentApplication; }

void Application::fail(std::string reason) {
    Log::line("[Application] " + reason);
    _failure = std::move(reason);
}

// A value from the settings wins, then the configured one, then one derived from the window's
// width.
double Application::screenDpi() const {
    if (_screenDpi > 0) return _screenDpi;
    // A configured DPI pins the value for every window size; without one the window measures 640 layout units.
    if (auto configured = System::configuredScreenDpi()) return *configured;
    // A window 1280 pixels wide gives twice the default, and one of 640 the default itself. The
    // floor of 1 keeps the result above zero while no size is known.
    return System::DEFAULT_SCREEN_DPI * std::max(1, _windowWidth) / 640.0;
}

void Application::setShowsStatistics(bool shows) {
    if (shows == showsStatistics()) return;
    Redraw::mark();
    if (!shows) {
        _statistics.reset();
        _statisticsLayer.reset();
        return;
    }
    _statisticsLayer = std::make_shared<Stage>(std::max(1, _windowWidth), std::max(1, _windowHeight));
    _statisticsLayer->setViewport({0, 0, static_cast<double>(_statisticsLayer->stageWidth()),
                                   static_cast<double>(_statisticsLayer->stageHeight())});
    _statistics = std::make_shared<StatisticsDisplay>();
    _statisticsLayer->addChild(_statistics);
}

void Application::setActive(bool isActive) {
    // Minimising a window can report both the minimise and the loss of focus; this makes one event
    // of them.
    if (isActive == _isActive) return;
    _isActive = isActive;
    // The release of a held finger or button may not arrive while the program is inactive, so
    // touches are ended here, before listeners hear of the change.
    if (!isActive) _touches->cancelTouches();
    _stage->dispatchEventWith(isActive ? Stage::ACTIVATE : Stage::DEACTIVATE);
}

void Application::onQuitMessage() {
    // An exit the game asked for comes back as the same quit message: it is not a close of the window.
    if (auto code = Desktop::instance().requestedExit()) {
        quit(*code);
        return;
    }
    requestClose();
}

// With a handler set, the close is only a request: the program goes on until something calls
// quit().
void Application::requestClose() {
    if (!_onCloseRequest) {
        quit();
        return;
    }
    // Called from a copy, so the handler may replace or clear _onCloseRequest while it runs.
    auto onCloseRequest = _onCloseRequest;
    onCloseRequest();
}

// Positions are in window points, as SDL reports them, because handleEvent scales them to pixels.
void Application::pushPointer(PointerPhase phase, int windowX, int windowY) {
    const Uint32 windowId = _window ? SDL_GetWindowID(_window) : 0;
    // Zeroed, so the mouse id is 0 and not SDL_TOUCH_MOUSEID, which handleEvent would ignore.
    SDL_Event event{};
    if (phase == PointerPhase::Move) {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = windowX;
        event.motion.y = windowY;
    } else {
        event.type = phase == PointerPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = phase == PointerPhase::Down ? SDL_PRESSED : SDL_RELEASED;
        event.button.windowID = windowId;
        event.button.clicks = 1;
        event.button.x = windowX;
        event.button.y = windowY;
    }
    SDL_PushEvent(&event);
}

bool Application::isKeyCode(std::uint32_t keyCode) { return keySymbolOf(keyCode) != SDLK_UNKNOWN; }

// Queues a press and its release together, to be handled by a later poll. A code that keyCodeOf
// would not report back is refused with nothing queued: 'a' fails, since that key arrives as 'A'.
bool Application::pushKey(std::uint32_t keyCode) {
    const SDL_Keycode symbol = keySymbolOf(keyCode);
    if (symbol == SDLK_UNKNOWN) return false;
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = symbol;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(symbol);
        if (_window) event.key.windowID = SDL_GetWindowID(_window);
        SDL_PushEvent(&event);
    }
    return true;
}

void Application::pushCloseRequest() {
    // SDL follows the close of the last window with its quit message, which the turn takes as a close.
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void Application::setFrameRate(double framesPerSecond) {
    // A zero or negative rate is ignored, because run() divides by it.
    if (framesPerSecond > 0) _frameRate = framesPerSecond;
}

void Application::setWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (_window && isOffscreen()) {
        replaceOffscreenWindow(width, height);
        return;
    }
    if (_window) {
        SDL_SetWindowSize(_window, width, height);
        return;
    }
    _windowWidth = width;
    _windowHeight = height;
    onWindowResized();
}

bool Application::isOffscreen() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string_view(driver) == "offscreen";
}

void Application::replaceOffscreenWindow(int width, int height) {
    // SDL's offscreen window draws into a surface of the size it was made at, and a new size does not reach
    // it: a window of the new size takes over the GL context instead.
    Uint32 flags = SDL_GetWindowFlags(_window) & (SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_Window* next = SDL_CreateWindow(_settings.title.c_str(), 0, 0, width, height, flags);
    if (!next || SDL_GL_MakeCurrent(next, _context) != 0) {
        Log::line(std::string("[Application] no window of the new size: ") + SDL_GetError());
        if (next) SDL_DestroyWindow(next);
        SDL_GL_MakeCurrent(_window, _context);
        return;
    }
    // What the old window tells of its end (hidden, focus gone) is not the game's window going away.
    _lastRetiredWindowId = SDL_GetWindowID(_window);
    SDL_DestroyWindow(_window);
    _window = next;
    onWindowResized();
}

void Application::onWindowResized() {
    if (_window) {
        SDL_GL_GetDrawableSize(_window, &_windowWidth, &_windowHeight);
    } else if (_settings.opensWindow) {
        return;
    }
    Redraw::mark();
    // A fitting viewport by default; a resize handler may choose another one and another stage size.
    _stage->setViewport(Stage::fitViewport(_stage->stageWidth(), _stage->stageHeight(), _windowWidth, _windowHeight));
    _overlay->setStageSize(_windowWidth, _windowHeight);
    _overlay->setViewport({0, 0, static_cast<double>(_windowWidth), static_cast<double>(_windowHeight)});
    if (_statisticsLayer) {
        _statisticsLayer->setStageSize(_windowWidth, _windowHeight);
        _statisticsLayer->setViewport({0, 0, static_cast<double>(_windowWidth), static_cast<double>(_windowHeight)});
    }
    // Told on the next turn, so the first one reaches listeners added after construction, and several
    // resizes of one turn arrive as one.
    _isResizePending = true;
}

void Application::warmUpRenderer() {
    // Mesa's software renderer compiles the code of a kind of draw at its first draw: 5 ms on the build machine
    // for a smoothed picture on the back buffer, which every start's first frame draws. One such picture drawn
    // while the window is made keeps that compile out of the frames the player watches; the first frame clears
    // the back buffer. Its sides are no powers of two, like the splash's: the renderer compiles those apart.
    Stage stage(3, 3);
    stage.setViewport({0, 0, 3, 3});
    auto picture = std::make_shared<Image>(Texture::fromPixels(3, 3, nullptr, 1, true));
    picture->setSmoothing(true);
    stage.addChild(picture);
    _painter->renderStage(stage, _windowWidth, _windowHeight);
}

void Application::dispatchResize() {
    // Cleared before the event goes out, so a resize made by a listener is kept for the next turn
    // instead of being lost.
    _isResizePending = false;
    ResizeEvent event(_windowWidth, _windowHeight);
    _stage->dispatchEvent(event);
    // Read after the listeners have run, since they may have changed the viewport or the stage
    // size. A viewport 1280 wide over a stage 640 wide gives a scale of 2.
    TextField::setContentScale(_stage->viewport().width / std::max(1.0, _stage->stageWidth()));
}

void Application::handleEvent(const SDL_Event& event) {
    auto toStage = [this](double windowX, double windowY) {
        // Mouse positions come in window points; the drawable may have more pixels.
        int pointsWidth = 1, pointsHeight = 1;
        SDL_GetWindowSize(_window, &pointsWidth, &pointsHeight);
        const double sx = static_cast<double>(_windowWidth) / std::max(1, pointsWidth);
        const double sy = static_cast<double>(_windowHeight) / std::max(1, pointsHeight);
        return _stage->windowToStage({windowX * sx, windowY * sy});
    };
    switch (event.type) {
        case SDL_QUIT:
            onQuitMessage();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != 0 && event.window.windowID <= _lastRetiredWindowId) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    onWindowResized();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    Redraw::mark();
                    break;
                // The desktop's background is a window out of sight: another window in front of it, or the
                // focus elsewhere, leaves the game running.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    setActive(false);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    setActive(true);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setActive(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setActive(true);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyboardEvent key(event.type == SDL_KEYDOWN ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP,
                              keyCodeOf(event.key.keysym));
            _stage->dispatchEvent(key);
            // The phone's default for a Back key no handler consumed: the program ends as a closed window does.
            if (event.type == SDL_KEYDOWN && key.keyCode == KeyboardEvent::BACK && !key.isDefaultPrevented) {
                requestClose();
            }
            break;
        }
        case SDL_TEXTINPUT:
            TextInput::deliverText(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                const Point p = toStage(event.motion.x, event.motion.y);
                _touches->mouseMoved(p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                const Point p = toStage(event.button.x, event.button.y);
                _touches->mouseButton(event.type == SDL_MOUSEBUTTONDOWN, p.x, p.y);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Point p = _stage->windowToStage({event.tfinger.x * _windowWidth, event.tfinger.y * _windowHeight});
            const char* phase = event.type == SDL_FINGERDOWN ? Touch::BEGAN
                                : event.type == SDL_FINGERUP ? Touch::ENDED
                                                             : Touch::MOVED;
            // Finger ids past the mouse's.
            _touches->enqueue(static_cast<int>(event.tfinger.fingerId % 100000) + 1, phase, p.x, p.y);
            break;
        }
        default:
            break;
    }
}

void Application::runTurn(double elapsedSeconds) {
    SDL_Event event;
    while (_hasSdl && SDL_PollEvent(&event)) handleEvent(event);
    if (_isResizePending) dispatchResize();
    RunLoop::instance().runDue();
    if (!_isStarted || !_isActive) _wasClockHeld = true;
    if (elapsedSeconds < 0 || _isQuitting) return;
    _touches->advanceTime(elapsedSeconds);
    if (!_isStarted) return;
    // The clock stood still in the background: the time away is not handed on to it when it runs again, or every
    // tween and delayed call would jump by it. Frames stepped by hand are taken as given.
    if (_wasClockHeld && _isTimedByLoop) elapsedSeconds = std::min(elapsedSeconds, 1.0 / _frameRate);
    if (_isActive) _wasClockHeld = false;
    Juggler::instance().advanceTime(elapsedSeconds);
    if (_onFrame) _onFrame();
    if (_stage) _stage->dispatchEventWith(Event::ENTER_FRAME);
    renderFrame(elapsedSeconds);
}

void Application::renderFrame(double elapsedSeconds) {
    if (!_painter || !_window) return;
    if (_checksGlErrors) logGlErrors();
    if (_skipsUnchangedFrames && !Redraw::isMarked() && !_onDrawn) return;
    _painter->resetStatistics();
    _painter->renderStage(*_stage, _windowWidth, _windowHeight);
    if (_overlay->numChildren() > 0) _painter->renderStage(*_overlay, _windowWidth, _windowHeight, false);
    if (_statistics) {
        // The figures count the game's drawing, not their own.
        _statistics->addFrame(_painter->statistics().drawCalls, elapsedSeconds);
        _painter->renderStage(*_statisticsLayer, _windowWidth, _windowHeight, false);
    }
    if (_checksGlErrors) logGlErrors();
    if (_onDrawn) _onDrawn();
    // After the draw: what drawing changed (a cached picture, a text's glyphs) is already in this frame.
    Redraw::clear();
    ++_drawnFrames;
    // A window that presents nothing (SDL's offscreen one) does not flush on swap: the driver would keep every
    // frame's work queued and grow without end.
    glFlush();
    SDL_GL_SwapWindow(_window);
}

void Application::logGlErrors() {
    // GL keeps one flag per kind of error; reading clears it, so a bounded loop takes them all.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) return;
        char text[48];
        std::snprintf(text, sizeof text, "[Application] GL error 0x%04X", static_cast<unsigned>(error));
        Log::line(text);
    }
}

int Application::run() {
    if (!isValid()) return 1;
    // Frames go on while pictures decode; runs stepped by hand wait for them instead.
    ImageDecoder::instance().setWaitsForDecoding(false);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 lastFrame = SDL_GetPerformanceCounter();
    _isTimedByLoop = true;
    while (!_isQuitting) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double sinceFrame = static_cast<double>(now - lastFrame) / frequency;
        const double interval = 1.0 / _frameRate;
        if (sinceFrame >= interval) {
            lastFrame = now;
            runTurn(sinceFrame);
            continue;
        }
        runTurn(-1);
        // Sleep until the next frame, a due timer or input, whichever comes first.
        double waitMs = (interval - sinceFrame) * 1000;
        const double timerMs = RunLoop::instance().millisecondsUntilNext();
        if (timerMs >= 0) waitMs = std::min(waitMs, timerMs);
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp(waitMs, 0.0, 1000.0)));
    }
    _isTimedByLoop = false;
    return _exitCode;
}

// Only records the request: the turn in progress finishes, and run() returns the code given last.
void Application::quit(int exitCode) {
    _isQuitting = true;
    _exitCode = exitCode;
}

Bitmap Application::readBackBuffer() const {
    if (!isValid()) return {};
    Bitmap bitmap(_windowWidth, _windowHeight);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(_windowWidth) * _windowHeight * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (_painter) _painter->resetGlState();
    // Rows arrive without padding, as the stride below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _windowWidth, _windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL counts rows from the bottom.
    const std::size_t stride = static_cast<std::size_t>(_windowWidth) * 4;
    for (int y = 0; y < _windowHeight; ++y) {
        // In a picture 480 rows high, row 0 of the bitmap comes from row 479 of the buffer.
        std::copy_n(rows.data() + (_windowHeight - 1 - y) * stride, stride, bitmap.pixels().data() + y * stride);
    }
    // Byte 3 of each pixel is its alpha. Whatever the drawing left there is replaced, so the
    // picture is opaque.
    for (std::size_t i = 3; i < bitmap.pixels().size(); i += 4) bitmap.pixels()[i] = 255;
    return bitmap;
}

}  // namespace kit
