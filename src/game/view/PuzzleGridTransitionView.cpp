/*
 * Plays one fold and then takes itself away. setDuration schedules two flip sounds and the
 * removal, spreads the clip's frames over the same time and joins the juggler, whose ticks reach
 * the clip through advanceTime. The removal leaves parent and clock before the factory gets the
 * view back. initWith has to run first, because without a clip setDuration does nothing.
 */
#include "game/view/PuzzleGridTransitionView.h"

#include <numbers>

#include "game/sounds/SoundManager.h"
#include "game/view/foldMCFactory.h"
#include "kit/anim/Juggler.h"
#include "kit/display/MovieClip.h"

namespace pelk {

namespace {

// The art turns about a point a hair right of and below the frame's centre.
constexpr double PIVOT_SHIFT_X = 0.36;
constexpr double PIVOT_SHIFT_Y = 0.39;

}  // namespace

bool PuzzleGridTransitionView::initWith(const Frames& textures, const std::shared_ptr<foldMCFactory>& factory,
                                        int factoryIndex) {
    _clip = std::make_shared<kit::MovieClip>(textures);
    _clip->setLoop(false);
    _clip->pause();
    const double w = textures.empty() || !textures.front() ? 0 : textures.front()->width();
    _clip->setPivotX(w / 2 + PIVOT_SHIFT_X);
    _clip->setPivotY(w / 2 + PIVOT_SHIFT_Y);
    _clip->setPosition(w / 2, w / 2);
    addChild(_clip);
    _factory = factory;
    _factoryIndex = factoryIndex;
    return true;
}

void PuzzleGridTransitionView::onFlipSound() { SoundManager::instance().playSoundGroup(FLIP_SOUND_GROUP, _volume); }

void PuzzleGridTransitionView::onRemove() {
    // Leaving the clock and the parent may drop every other holder.
    const auto self = std::static_pointer_cast<PuzzleGridTransitionView>(shared_from_this());
    removeFromParent();
    cancelCalls();
    leaveClock();
    if (auto factory = _factory.lock()) {
        factory->returnMCTo(self, _factoryIndex);
    } else {
        dispose();
    }
}

void PuzzleGridTransitionView::setMovieRotation(int value) {
    // Code 1 keeps the frames as drawn; code 4 gives (4 − 1) · π/2, three quarter turns.
    if (_clip) _clip->setRotation((value - 1) * std::numbers::pi / 2);
}

void PuzzleGridTransitionView::setDuration(double duration) {
    if (!_clip) return;
    _volume = duration;
    auto& juggler = kit::Juggler::instance();
    // At a duration of 0.4 seconds the flips sound at 0.19 and 0.39, and the view goes at 0.4.
    _firstFlipCall = juggler.delayCall([this] { onFlipSound(); }, FIRST_FLIP * duration, guard());
    _secondFlipCall = juggler.delayCall([this] { onFlipSound(); }, SECOND_FLIP * duration, guard());
    _removeCall = juggler.delayCall([this] { onRemove(); }, duration, guard());

    const int frames = _clip->numFrames();
    // Eight frames over 0.4 seconds get 0.05 each; with no frames the loop never reaches the
    // division.
    for (int i = 0; i < frames; ++i) _clip->setFrameDuration(i, duration / frames);
    _clip->stop();
    _clip->play();
    // Set before joining the clock, since isFinished reports the opposite of this flag and
    // advanceTime ignores ticks without it.
    _isRunning = true;
    juggler.adopt(std::static_pointer_cast<PuzzleGridTransitionView>(shared_from_this()));
    SoundManager::instance().playSoundGroup(START_SOUND_GROUP, _volume);
}

void PuzzleGridTransitionView::advanceTime(double seconds) {
    if (_isRunning) _clip->advanceTime(seconds);
}

void PuzzleGridTransitionView::leaveClock() {
    // onRemove can lead to dispose, which comes here again; the flag lets the second call pass.
    if (!_isRunning) return;
    _isRunning = false;
    if (_clip) _clip->pause();
    kit::Juggler::instance().remove(this);
}

void PuzzleGridTransitionView::dispose() {
    cancelCalls();
    leaveClock();
    _factory.reset();
    kit::Sprite::dispose();
}

void PuzzleGridTransitionView::cancelCalls() {
    _firstFlipCall = {};
    _secondFlipCall = {};
    _removeCall = {};
}

}  // namespace pelk
