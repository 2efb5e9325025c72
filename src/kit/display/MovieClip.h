#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/anim/Animatable.h"
#include "kit/display/Image.h"

namespace kit {

// An image that shows its frames one after another, each for its own duration. Put it on a juggler to play it
// (the juggler holds it weakly; whoever shows it owns it). Sends "complete" when it reaches the end of its
// last frame; a looping clip then starts over.
//
// Frames may be added, removed, reordered, and the current frame and time set, while it plays.
class MovieClip : public Image, public Animatable {
public:
    // Every frame lasts 1 / fps seconds.
    explicit MovieClip(const std::vector<std::shared_ptr<Texture>>& textures, double fps = 12);

    // A negative duration means 1 / fps.
    void addFrame(std::shared_ptr<Texture> texture, double duration = -1);
    void addFrameAt(int index, std::shared_ptr<Texture> texture, double duration = -1);
    void removeFrameAt(int index);
    const std::shared_ptr<Texture>& getFrameTexture(int index) const;
    void setFrameTexture(int index, std::shared_ptr<Texture> texture);
    double getFrameDuration(int index) const;
    void setFrameDuration(int index, double duration);
    // Reverses the frame order in place: frame k becomes n - 1 - k and time t becomes the total less t, so
    // the picture does not change.
    void reverseFrames();
    // Runs whenever the clip enters the frame, by playing or by setting the frame.
    void setFrameAction(int index, std::function<void()> action);

    void play() { _isPlaying = true; }
    void pause() { _isPlaying = false; }
    // Pauses and rewinds to the first frame.
    void stop();
    bool isPlaying() const;
    bool isComplete() const;
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    // Setting fps scales every frame's duration to the new rate.
    double fps() const { return _fps; }
    void setFps(double fps);
    int numFrames() const { return static_cast<int>(_frames.size()); }
    int currentFrame() const { return _currentFrame; }
    void setCurrentFrame(int frame);
    // Seconds into the clip.
    double currentTime() const { return _currentTime; }
    void setCurrentTime(double seconds);
    double totalTime() const;

    void advanceTime(double seconds) override;

private:
    struct Frame {
        std::shared_ptr<Texture> texture;
        double duration;
        std::function<void()> action;
    };

    double startTime(int index) const;
    void showFrame(int index);

    std::vector<Frame> _frames;
    double _fps;
    double _defaultDuration;
    double _currentTime = 0;
    int _currentFrame = 0;
    bool _loop = true;
    bool _isPlaying = true;
};

}  // namespace kit
