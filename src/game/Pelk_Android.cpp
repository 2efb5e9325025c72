/*
 * Fills the start-up configuration, builds the program's first objects in a fixed order, then
 * turns window notices into running, waiting or exiting. The constructor makes the mid layout
 * current and installs the platform before it creates pelkGame. Deactivation slows the application
 * and starts a timer; activation restores the speed and drops the timer. A timer that runs out,
 * the K key and closing the window all lead to hibernate(), which has pelkGame hand over its
 * snapshot before the exit.
 */
#include "game/Pelk_Android.h"

#include "game/InvokerAndroid.h"
#include "game/PelkClip_resize.h"
#include "game/PlatformAndroid.h"
#include "game/data/Constants.h"
#include "game/data/LayoutDataAuto.h"
#include "game/scenes/Root.h"
#include "game/view/AutoSizer.h"
#include "kit/display/Stage.h"
#include "kit/input/KeyboardEvent.h"
#include "kit/sys/ApplicationId.h"
#include "kit/sys/Desktop.h"
#include "kit/time/Timer.h"
#include "kit/ui/TextInput.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

namespace pelk {

kit::Application::Settings Pelk_Android::windowSettings() {
    kit::Application::Settings settings;
    settings.title = "Pelk";
    // The phone's layout wants no back buffer beyond the window's own pixels.
    settings.isHighDpi = false;
    settings.frameRate = ACTIVE_FRAME_RATE;
    return settings;
}

// The names are sought as substrings, "samsung" first, so an id holding both gives "samsung". An
// id with neither, the empty one included, gives "gplay".
std::string Pelk_Android::storeKind(const std::string& applicationId) {
    if (applicationId.find("samsung") != std::string::npos) return "samsung";
    if (applicationId.find("amazon") != std::string::npos) return "amazon";
    return "gplay";
}

// Construction ----------------------------------------------------------------------------------------------

Pelk_Android::Pelk_Android(kit::Application& application) : _application(&application) {
    Constants::autoSize = "mid";
    auto mid = std::make_shared<LayoutDataAuto>();
    mid->initWithXML(kit::XmlDocument::parse(Root::LayoutDataAutoMidXML).root());
    AutoSizer::instance().setCurrentLayout(mid);

    // Made with an empty clipboard too, so that a later launch command is heard.
    _invoker = InvokerAndroid::atLaunch();

    kit::Stage& stage = *application.stage();
    // Mapped before pelkGame exists, which is why onStageResize tests the pointer.
    _eventMap.addMap(stage, kit::Event::RESIZE, kit::listen(this, &Pelk_Android::onStageResize));
    stage.setColour(0);
    application.setFrameRate(ACTIVE_FRAME_RATE);

    // The platform goes in before the start-up object, which takes its start-up pictures from it.
    // The full-screen size is the window's size at this moment.
    auto platform = PlatformAndroid::setPlatformNone();
    platform->stage = application.stage();
    platform->fullScreenWidth = application.windowWidth();
    platform->fullScreenHeight = application.windowHeight();

    Constants::store = storeKind(kit::ApplicationId::id());

    pelkGame = std::make_shared<PelkClip_resize>(application);
    addChild(pelkGame);

    _eventMap.addMap(*this, kit::Event::ADDED_TO_STAGE, kit::listen(this, &Pelk_Android::onAddedToStage));
    // Closing the window is the phone's end of the background wait: the open puzzle is kept.
    application.setOnCloseRequest([this, alive = guard(), app = _application] {
        // The application holds this callback, so it checks that the entry object still lives
        // before using it; without the object there is nothing to snapshot, and the application
        // just quits.
        if (alive.isAlive()) {
            hibernate();
        } else {
            app->quit();
        }
    });
    setImmersive(true);
}

Pelk_Android::~Pelk_Android() {
    stopBackgroundWait();
    _application->setOnCloseRequest(nullptr);
}

// Handlers --------------------------------------------------------------------------------------------------

void Pelk_Android::onAddedToStage() {
    // The object can be added to the stage more than once; the flag keeps the three listeners from
    // being mapped again.
    if (_isListening) return;
    _isListening = true;
    kit::Stage& stage = *_application->stage();
    _eventMap.addMap(stage, kit::Stage::DEACTIVATE, kit::listen(this, &Pelk_Android::onDeactivate));
    _eventMap.addMap(stage, kit::Stage::ACTIVATE, kit::listen(this, &Pelk_Android::onActivate));
    _eventMap.addMap(stage, kit::KeyboardEvent::KEY_DOWN, kit::listen(this, &Pelk_Android::hibKey));
}

void Pelk_Android::onStageResize() {
    if (pelkGame) pelkGame->stageResized();
}

void Pelk_Android::onDeactivate() {
    // Two deactivations in a row must not leave two timers: the first would keep its listener and
    // could still hibernate a game that is active again.
    stopBackgroundWait();
    deactiveTimeout = std::make_shared<kit::Timer>(BACKGROUND_WAIT_MILLISECONDS, 1);
    _eventMap.addMap(*deactiveTimeout, kit::Timer::TIMER_COMPLETE, kit::listen(this, &Pelk_Android::onBackgroundWaitOver));
    deactiveTimeout->start();
    _application->stop();
    // At 0.1 frames a second a frame falls due every ten seconds, so the wait of 120000 ms spans
    // about twelve frame intervals.
    _application->setFrameRate(BACKGROUND_FRAME_RATE);
    if (auto* platform = Platform::instance()) platform->setCanSleep(true);
    setImmersive(false);
}

void Pelk_Android::onActivate() {
    _application->start();
    _application->setFrameRate(ACTIVE_FRAME_RATE);
    setImmersive(true);
    stopBackgroundWait();
}

void Pelk_Android::hibKey(kit::KeyboardEvent& event) {
    // A "k" typed into a focused text field is text.
    if (event.keyCode != HIBERNATE_KEY || event.isDefaultPrevented || kit::TextInput::takesKey(event.keyCode)) return;
    hibernate();
}

void Pelk_Android::onBackgroundWaitOver() {
    kit::Log::line("hibernating");
    hibernate();
}

// Actions ---------------------------------------------------------------------------------------------------

void Pelk_Android::hibernate() {
    if (pelkGame) pelkGame->makeResume();
    kit::Desktop::instance().exit(0);
}

void Pelk_Android::stopBackgroundWait() {
    // Null means that no wait is running, so the call can be repeated, as when dispose() is
    // followed by the destructor.
    if (!deactiveTimeout) return;
    deactiveTimeout->stop();
    _eventMap.removeMap(*deactiveTimeout, kit::Timer::TIMER_COMPLETE, kit::listen(this, &Pelk_Android::onBackgroundWaitOver));
    deactiveTimeout.reset();
}

void Pelk_Android::setImmersive(bool isOn) {
    // A desktop window has no immersive mode; the switch is only traced.
    kit::Log::line(std::string("[Pelk] immersive full screen ") + (isOn ? "on" : "off") +
                   ": nothing to do on a desktop window");
}

void Pelk_Android::dispose() {
    stopBackgroundWait();
    _eventMap.removeAllMappedEvents();
    kit::Sprite::dispose();
}

}  // namespace pelk
