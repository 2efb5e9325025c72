/*
 * Carries out the game's desktop requests through SDL and holds the one desktop in use.
 * Desktop::instance creates the SDL desktop on first need, while install swaps in another and
 * hands back the old one. Clipboard calls work before the window exists, because each brings video
 * up for its own duration when needed.
 */
#include "kit/sys/Desktop.h"

#include <SDL.h>

#include "kit/util/Log.h"

namespace kit {

namespace {

// The clipboard lives in the video subsystem; it is brought up for the question when the window is not up yet.
class VideoScope {
public:
    VideoScope() : _wasUp(SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        _isUp = _wasUp || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~VideoScope() {
        // Shuts down only what this scope started; otherwise a clipboard call would release the
        // video subsystem that the window is using.
        if (_isUp && !_wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    VideoScope(const VideoScope&) = delete;
    VideoScope& operator=(const VideoScope&) = delete;
    bool isUp() const { return _isUp; }

private:
    bool _wasUp;
    bool _isUp;
};

class SdlDesktop : public Desktop {
public:
    bool openUrl(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::line("[Desktop] cannot open " + url + ": " + SDL_GetError());
        return false;
    }

    std::string clipboardText() override {
        VideoScope video;
        if (!video.isUp() || !SDL_HasClipboardText()) return {};
        char* text = SDL_GetClipboardText();
        std::string result = text != nullptr ? text : "";
        // SDL hands over ownership of the text, so it is freed once copied; SDL_free accepts null.
        SDL_free(text);
        return result;
    }

    bool setClipboardText(const std::string& text) override {
        VideoScope video;
        return video.isUp() && SDL_SetClipboardText(text.c_str()) == 0;
    }

    void setScreenSaverEnabled(bool isEnabled) override {
        // SDL holds the screen saver off while its video runs; without video there is nothing to hold.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
        if (isEnabled) {
            SDL_EnableScreenSaver();
        } else {
            SDL_DisableScreenSaver();
        }
    }

    void exit(int code) override {
        // Stored before the quit event is queued, so whoever handles that event already finds the
        // code in requestedExit. Without the events subsystem the stored code is the only sign.
        _exitCode = code;
        if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

    std::optional<int> requestedExit() const override { return _exitCode; }

private:
    std::optional<int> _exitCode;
};

std::shared_ptr<Desktop>& installed() {
    static std::shared_ptr<Desktop> desktop;
    return desktop;
}

}  // namespace

Desktop& Desktop::instance() {
    // Also runs after install was given null, which is how SDL's desktop comes back, as a new
    // object without an exit code.
    if (!installed()) installed() = std::make_shared<SdlDesktop>();
    return *installed();
}

std::shared_ptr<Desktop> Desktop::install(std::shared_ptr<Desktop> desktop) {
    auto previous = std::move(installed());
    installed() = std::move(desktop);
    return previous;
}

}  // namespace kit
