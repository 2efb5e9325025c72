#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

typedef struct SDL_Window SDL_Window;
typedef void* SDL_GLContext;
union SDL_Event;

namespace kit {

class Bitmap;
class Painter;
class Stage;
class StatisticsDisplay;
class TouchProcessor;

// The shell: the window and GL context, and the one loop that runs everything in turn: input, the run loop's
// due timers and posted calls, one advance of the juggler by the elapsed seconds, drawing, presenting.
// Made once by main() and kept for the program's life; it owns the stage, the start-up layer above it, the
// painter and the touch processor.
//
// Without a display (SDL_VIDEODRIVER=offscreen) the same program runs over Mesa's software renderer.
//
// The desktop's notices reach the stage as the phone's: minimising or hiding the window is "deactivate",
// restoring it "activate" (each sent once per change), while the focus alone changes nothing; Escape is the Back key, and one that no handler consumes counts
// as closing the window. Closing the window quits, unless a close handler is set, which is then expected to end
// the program itself.
class Application {
public:
    struct Settings {
        std::string title = "pelk";
        // The desktop window, in pixels: portrait.
        int windowWidth = 450;
        int windowHeight = 800;
        bool isResizable = true;
        // A back buffer at the screen's full pixel density on high-DPI desktops; off, one pixel a window point.
        bool isHighDpi = true;
        // Off, no window is opened and nothing is drawn, while the loop, the stages and their notices work as
        // with one: for tests of what runs on the shell.
        bool opensWindow = true;
        // On, only a video driver that shows a window serves: SDL's offscreen and dummy drivers, which it falls
        // back on without a display, count as no window.
        bool needsDisplay = false;
        // The stage until the first resize, in layout units.
        double stageWidth = 640;
        double stageHeight = 1136;
        // Dots per inch of the screen; 0 means PELK_SCREEN_DPI when set, else 326 × window width ÷ 640, so
        // that the window measures 640 layout units across.
        double screenDpi = 0;
        double frameRate = 60;
    };

    explicit Application(Settings settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, or null.
    static Application* current();

    // False when no window or GL context could be made; failure() tells why (it is logged too).
    bool isValid() const { return _context != nullptr; }
    const std::string& failure() const { return _failure; }
    const std::shared_ptr<Stage>& stage() const { return _stage; }
    // The start-up layer, drawn above the stage, measured in window pixels.
    const std::shared_ptr<Stage>& overlay() const { return _overlay; }
    Painter& painter() { return *_painter; }
    TouchProcessor& touches() { return *_touches; }

    // A window the player sizes at will, as a desktop's are; a phone's screen is not.
    bool isResizable() const { return _settings.isResizable; }
    int windowWidth() const { return _windowWidth; }
    int windowHeight() const { return _windowHeight; }
    // A real window tells of its new size through the desktop's notice; one not opened takes it at once. Either
    // way the stage hears of it on the next turn.
    void setWindowSize(int width, int height);
    double screenDpi() const;
    void setScreenDpi(double dpi) { _screenDpi = dpi; }
    double frameRate() const { return _frameRate; }
    void setFrameRate(double framesPerSecond);
    // Stopping halts drawing and the juggler; input, timers and posted calls go on.
    void start() { _isStarted = true; }
    void stop() { _isStarted = false; }
    bool isStarted() const { return _isStarted; }
    // False between a "deactivate" and the next "activate".
    bool isActive() const { return _isActive; }

    // What closing the window does: the close handler when one is set, else quitting.
    void requestClose();

    // Input as the desktop sends it, queued for the next turn and taken through the same handling, for scripted
    // runs. A pointer is the left mouse button at window points (origin top left).
    enum class PointerPhase { Down, Move, Up };
    void pushPointer(PointerPhase phase, int windowX, int windowY);
    // A press and release of the key that arrives as this key code; false when no key does.
    bool pushKey(std::uint32_t keyCode);
    static bool isKeyCode(std::uint32_t keyCode);
    // The close box clicked.
    void pushCloseRequest();
    // Replaces quitting when the window is closed; an empty handler brings quitting back.
    void setOnCloseRequest(std::function<void()> onCloseRequest) { _onCloseRequest = std::move(onCloseRequest); }
    // Logs every GL error raised while drawing a frame (costly: for debug builds).
    void setChecksGlErrors(bool checks) { _checksGlErrors = checks; }
    bool checksGlErrors() const { return _checksGlErrors; }
    // Draws the draw calls and the frame time over everything.
    void setShowsStatistics(bool shows);
    bool showsStatistics() const { return _statistics != nullptr; }
    // The shown figures, or null while they are not shown.
    const StatisticsDisplay* statisticsDisplay() const { return _statistics.get(); }

    // Runs until quit(); returns the exit code.
    int run();
    void quit(int exitCode = 0);
    bool isQuitting() const { return _isQuitting; }
    // One turn of the loop: input (and a pending "resize", which the first turn always sends), due timers, then (when `elapsedSeconds` is not negative) a frame advanced by
    // that much. The loop calls it with the measured time; tests and screenshots step it by hand.
    void runTurn(double elapsedSeconds);
    // Called once a frame after the juggler and before drawing.
    void setOnFrame(std::function<void()> onFrame) { _onFrame = std::move(onFrame); }
    // Called once a frame after drawing and before presenting: the moment to read the back buffer. A frame with
    // this set is always drawn.
    void setOnDrawn(std::function<void()> onDrawn) { _onDrawn = std::move(onDrawn); }
    // On (the default), a frame in which nothing that is drawn changed (kit::Redraw) is neither drawn nor
    // presented: the window keeps showing the last one. Off, every frame is drawn.
    void setSkipsUnchangedFrames(bool skips) { _skipsUnchangedFrames = skips; }
    // Frames drawn and presented since the start.
    std::uint64_t drawnFrames() const { return _drawnFrames; }
    // The picture drawn into the back buffer this frame, top row first; only valid before presenting.
    Bitmap readBackBuffer() const;

private:
    void fail(std::string reason);
    bool isOffscreen() const;
    void replaceOffscreenWindow(int width, int height);
    void handleEvent(const SDL_Event& event);
    void onQuitMessage();
    void setActive(bool isActive);
    void onWindowResized();
    void warmUpRenderer();
    void dispatchResize();
    void renderFrame(double elapsedSeconds);
    void logGlErrors();

    Settings _settings;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::shared_ptr<Stage> _stage;
    std::shared_ptr<Stage> _overlay;
    std::unique_ptr<Painter> _painter;
    std::unique_ptr<TouchProcessor> _touches;
    // The layer of the debug figures, above the start-up layer; null while they are not shown.
    std::shared_ptr<Stage> _statisticsLayer;
    std::shared_ptr<StatisticsDisplay> _statistics;
    std::function<void()> _onCloseRequest;
    std::function<void()> _onFrame;
    std::function<void()> _onDrawn;
    int _windowWidth = 0;
    int _windowHeight = 0;
    double _screenDpi = 0;
    double _frameRate = 60;
    bool _isStarted = true;
    bool _isActive = true;
    bool _checksGlErrors = false;
    bool _isQuitting = false;
    bool _isResizePending = false;
    // Set while run() times the frames; with it, the first frame after the clock was held (stopped or in the
    // background) advances by one frame's time at most.
    bool _isTimedByLoop = false;
    bool _wasClockHeld = false;
    // The last offscreen window a resize replaced: SDL numbers windows in the order they are made, so the notices
    // of this one and of every earlier one are ignored.
    std::uint32_t _lastRetiredWindowId = 0;
    bool _hasSdl = false;
    bool _skipsUnchangedFrames = true;
    std::uint64_t _drawnFrames = 0;
    int _exitCode = 0;
    std::string _failure;
};

}  // namespace kit
