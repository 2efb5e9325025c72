#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/anim/DelayedCall.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/util/Guard.h"

namespace kit {
class RenderTexture;
}  // namespace kit

namespace pelk {

class LayoutItem;
class PuzzleData;
class StageData;
class ThemeData;

// Draws one stage's missing puzzle pictures into one sheet of 3 × 3 cells, a puzzle a frame, and registers each
// with the thumbnail cache. Owned by the cache from cacheStage until it calls back; holds the stage theme's atlas
// from the theme's load to its last picture.
class ThumbStageCacher : public kit::Guarded, public std::enable_shared_from_this<ThumbStageCacher> {
public:
    using Callback = std::function<void()>;

    static constexpr int SHEET_COLUMNS = 3;
    static constexpr int SHEET_ROWS = 3;
    // Shorter than any frame, so each picture follows the one before on the next frame.
    static constexpr double NEXT_PICTURE_DELAY_SECONDS = 0.0001;
    // A picture is this much narrower than its cell (211 of 213 units on phones).
    static constexpr double PICTURE_TRIM_UNITS = 2;

    ThumbStageCacher() = default;
    ThumbStageCacher(const ThumbStageCacher&) = delete;
    ThumbStageCacher& operator=(const ThumbStageCacher&) = delete;

    // Collects the stage's puzzles that have no picture yet and loads the stage theme's atlas to draw them;
    // calls onCached when the last is drawn, or at once when none is missing or no theme exists.
    void cacheStage(const StageData& stage, Callback onCached);
    // The theme's atlas is in: makes the sheet and draws the first picture.
    void onLoadedTheme();
    // Stops drawing and hands the atlas back; onCached is not called.
    void dispose();

private:
    void onNextLoad();
    void onDoneLoad();
    void drawPicture(const std::string& name, const PuzzleData& puzzle);

    Callback _onCached;
    std::vector<std::string> _toLoad;
    std::shared_ptr<kit::RenderTexture> stageBatch;
    std::shared_ptr<LayoutItem> puzzleRenderLayout;
    std::shared_ptr<ThemeData> theme;
    int xCoord = 0;
    int yCoord = 0;

    kit::DelayedCallHandle _nextLoadCall;
    bool _isHoldingAtlas = false;
    // Finished or disposed: nothing more is drawn or called.
    bool _isStopped = false;
};

}  // namespace pelk
