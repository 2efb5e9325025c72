#pragma once

#include <memory>
#include <string>

#include "game/utils/EventMap.h"
#include "kit/app/Application.h"
#include "kit/display/Sprite.h"

namespace kit {
class KeyboardEvent;
class Timer;
}  // namespace kit

namespace pelk {

class InvokerAndroid;
class PelkClip_resize;

// The entry object, the program's first: fills the start-up configuration, installs the platform layer, makes
// the start-up object and handles activation, the background wait and hibernation for the whole run. Made by
// main() on the start-up layer of the application, which outlives it.
class Pelk_Android : public kit::Sprite {
public:
    // The background wait before hibernating, on the millisecond clock that runs on in the background.
    static constexpr double BACKGROUND_WAIT_MILLISECONDS = 120000;
    static constexpr double ACTIVE_FRAME_RATE = 60;
    static constexpr double BACKGROUND_FRAME_RATE = 0.1;
    // The key that hibernates at once: K.
    static constexpr unsigned HIBERNATE_KEY = 75;

    // The window of the desktop target: a portrait phone, resizable, one pixel a point.
    static kit::Application::Settings windowSettings();
    // "samsung", "amazon" or "gplay", by what the application id names.
    static std::string storeKind(const std::string& applicationId);

    explicit Pelk_Android(kit::Application& application);
    ~Pelk_Android() override;

    // The puzzle left open is written, then the program exits.
    void hibernate();
    void dispose() override;

    const std::shared_ptr<PelkClip_resize>& startUp() const { return pelkGame; }
    bool isWaitingInBackground() const { return deactiveTimeout != nullptr; }

private:
    void onAddedToStage();
    void onStageResize();
    void onDeactivate();
    void onActivate();
    void hibKey(kit::KeyboardEvent& event);
    void onBackgroundWaitOver();
    void stopBackgroundWait();
    static void setImmersive(bool isOn);

    std::shared_ptr<kit::Timer> deactiveTimeout;
    std::shared_ptr<PelkClip_resize> pelkGame;

    kit::Application* _application;
    std::shared_ptr<InvokerAndroid> _invoker;
    bool _isListening = false;
    EventMap _eventMap;
};

}  // namespace pelk
