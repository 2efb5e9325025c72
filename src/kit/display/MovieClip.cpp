/*
 * Plays a list of textures by time, keeping _currentFrame and _currentTime in step and handing the
 * frame's texture to the image. advanceTime() does the playing, while setCurrentFrame(),
 * setCurrentTime() and stop() jump; all of them switch pictures through showFrame(), which also
 * runs the action of a newly entered frame. Edits that change the picture call setTexture()
 * directly and run no action. Actions and "complete" listeners run in mid-step, so advanceTime()
 * checks after each that the clip is still alive.
 */
#include "kit/display/MovieClip.h"

#include <algorithm>
#include <cmath>

namespace kit {

// _defaultDuration is computed from _fps, so _fps must stay declared before it. A rate of zero or
// less falls back to 12.
MovieClip::MovieClip(const std::vector<std::shared_ptr<Texture>>& textures, double fps)
    : Image(textures.empty() ? nullptr : textures.front()), _fps(fps > 0 ? fps : 12), _defaultDuration(1 / _fps) {
    for (const auto& texture : textures) _frames.push_back(Frame{texture, _defaultDuration, {}});
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture, double duration) {
    addFrameAt(numFrames(), std::move(texture), duration);
}

void MovieClip::addFrameAt(int index, std::shared_ptr<Texture> texture, double duration) {
    if (index < 0 || index > numFrames()) return;
    const bool wasEmpty = _frames.empty();
    _frames.insert(_frames.begin() + index, Frame{std::move(texture), duration < 0 ? _defaultDuration : duration, {}});
    // The first frame of an empty clip becomes the picture and gives the image its size; frames
    // added later leave the corners alone.
    if (wasEmpty) {
        setTexture(_frames[0].texture);
        readjustSize();
    }
}

void MovieClip::removeFrameAt(int index) {
    // The last remaining frame is never removed, so a clip that has frames can't become empty
    // again.
    if (index < 0 || index >= numFrames() || numFrames() == 1) return;
    _frames.erase(_frames.begin() + index);
    if (_currentFrame >= numFrames()) _currentFrame = numFrames() - 1;
    _currentTime = std::min(_currentTime, totalTime());
    setTexture(_frames[_currentFrame].texture);
}

const std::shared_ptr<Texture>& MovieClip::getFrameTexture(int index) const {
    static const std::shared_ptr<Texture> none;
    return index >= 0 && index < numFrames() ? _frames[index].texture : none;
}

void MovieClip::setFrameTexture(int index, std::shared_ptr<Texture> texture) {
    if (index < 0 || index >= numFrames()) return;
    _frames[index].texture = std::move(texture);
    if (index == _currentFrame) setTexture(_frames[index].texture);
}

double MovieClip::getFrameDuration(int index) const {
    return index >= 0 && index < numFrames() ? _frames[index].duration : 0;
}

void MovieClip::setFrameDuration(int index, double duration) {
    if (index < 0 || index >= numFrames() || duration < 0) return;
    _frames[index].duration = duration;
}

void MovieClip::reverseFrames() {
    if (_frames.empty()) return;
    // The time mirrors too, so the picture shown stays the same and playing on runs the other way from here.
    const double total = totalTime();
    std::reverse(_frames.begin(), _frames.end());
    _currentFrame = numFrames() - 1 - _currentFrame;
    // With three frames of 1 s, frame 0 at 0.25 s becomes frame 2 at 2.75 s.
    _currentTime = std::clamp(total - _currentTime, 0.0, total);
    setTexture(_frames[_currentFrame].texture);
}

void MovieClip::setFrameAction(int index, std::function<void()> action) {
    if (index >= 0 && index < numFrames()) _frames[index].action = std::move(action);
}

void MovieClip::stop() {
    _isPlaying = false;
    setCurrentFrame(0);
}

// A clip that has run out without looping reports false although _isPlaying stays true, so
// rewinding it sets it going again without play().
bool MovieClip::isPlaying() const { return _isPlaying && (_loop || _currentTime < totalTime()); }

bool MovieClip::isComplete() const { return !_loop && _currentTime >= totalTime(); }

void MovieClip::setFps(double fps) {
    if (fps <= 0) return;
    // Durations and current time scale alike, which keeps the place within the frame: from 10 to
    // 20 fps, 0.5 s becomes 0.25 s.
    const double factor = _fps / fps;
    for (Frame& frame : _frames) frame.duration *= factor;
    _currentTime *= factor;
    _fps = fps;
    _defaultDuration = 1 / fps;
}

void MovieClip::setCurrentFrame(int frame) {
    if (_frames.empty()) return;
    frame = std::clamp(frame, 0, numFrames() - 1);
    _currentTime = startTime(frame);
    showFrame(frame);
}

void MovieClip::setCurrentTime(double seconds) {
    if (_frames.empty()) return;
    seconds = std::clamp(seconds, 0.0, totalTime());
    // A boundary belongs to the later frame, so with 1 s frames a time of 1.0 gives frame 1; the
    // clip's very end stays with the last frame.
    int frame = 0;
    while (frame < numFrames() - 1 && seconds >= startTime(frame) + _frames[frame].duration) ++frame;
    _currentTime = seconds;
    showFrame(frame);
}

double MovieClip::totalTime() const {
    double total = 0;
    for (const Frame& frame : _frames) total += frame.duration;
    return total;
}

double MovieClip::startTime(int index) const {
    double start = 0;
    for (int i = 0; i < index && i < numFrames(); ++i) start += _frames[i].duration;
    return start;
}

void MovieClip::showFrame(int index) {
    const bool isNew = index != _currentFrame;
    _currentFrame = index;
    setTexture(_frames[index].texture);
    if (isNew && _frames[index].action) {
        // Runs a copy, because the action may replace itself or change the frames, which would
        // destroy the function while it runs.
        auto action = _frames[index].action;
        action();
    }
}

void MovieClip::advanceTime(double seconds) {
    if (!_isPlaying || seconds <= 0 || _frames.empty()) return;
    // Holds the clip through the step if a shared_ptr owns it; otherwise lock() gives null and the
    // guard is what tells that an action destroyed it.
    const auto keep = weak_from_this().lock();
    const Guard alive = guard();
    double total = totalTime();
    int finalFrame = numFrames() - 1;
    // A looping clip rewinds at the start of the step after its end, not when it gets there, so
    // the last frame stays up in between.
    if (_loop && _currentTime >= total) {
        _currentTime = 0;
        showFrame(0);
        if (!alive.isAlive() || !_isPlaying) return;
    }
    // A finished clip that doesn't loop stops here and sends no second "complete"; so does a clip
    // whose total is zero.
    if (_currentTime >= total) return;

    double rest = 0;
    bool isCompleted = false;
    _currentTime += seconds;
    // The end of the current frame is carried forward rather than summed again from the start at every frame,
    // which made a long step quadratic in the frames it crossed.
    double frameEnd = startTime(_currentFrame) + _frames[_currentFrame].duration;
    while (_currentTime > frameEnd) {
        if (_currentFrame == finalFrame) {
            // With a total of 3 s, a step of 0.3 s from 2.9 s leaves 0.2 s for the next round.
            rest = _currentTime - total;
            _currentTime = total;
            isCompleted = true;
            break;
        }
        // Read before showFrame(), as the action may clear itself. An action may also change the
        // frames, so the totals are summed again after one.
        const bool hasAction = static_cast<bool>(_frames[_currentFrame + 1].action);
        showFrame(_currentFrame + 1);
        // A frame action may pause, stop or drop the clip, or change its frames.
        if (!alive.isAlive() || !_isPlaying || _frames.empty()) return;
        if (hasAction) {
            total = totalTime();
            finalFrame = numFrames() - 1;
            frameEnd = startTime(_currentFrame) + _frames[_currentFrame].duration;
        } else {
            frameEnd += _frames[_currentFrame].duration;
        }
    }
    // Catches a step that lands exactly on the end, which the loop doesn't count as past it.
    if (_currentFrame == finalFrame && _currentTime >= total) isCompleted = true;
    if (isCompleted) {
        dispatchEventWith(Event::COMPLETE);
        if (!alive.isAlive()) return;
        // A long step wraps round at most once: whole extra loops are skipped.
        if (_loop && _isPlaying && rest > 0 && total > 0) advanceTime(std::fmod(rest, total));
    }
}

}  // namespace kit
