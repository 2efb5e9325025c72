#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Reward.h"
#include "game/view/MenuPage.h"
#include "kit/anim/ScheduledHandle.h"
#include "kit/events/Listener.h"

namespace kit {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace kit

namespace pelk {

class LayoutData;
class PuzzleData;
class StageData;

// The page of one stage: its nine puzzles as places in a 3 × 3 arrangement, each an empty paper slot that takes
// the player's tap, the puzzle's thumbnail, a diamond for a passed or perfect best and that best's move count;
// on the first classic page also the white cover over the eight puzzles that stay closed during the tutorial.
// Built once, with the results of that moment, and then changed only in place. Owned by the menu scene's page
// list of its group (and by the panel while it is shown).
class StagePage : public MenuPage {
public:
    static constexpr const char* MENU_BATCH = "menuBatch";
    static constexpr const char* PLACE_PREFIX = "puzzle";
    static constexpr const char* RENDER = "render";
    static constexpr const char* ICON_PREFIX = "icon";
    static constexpr const char* LABEL = "label";
    static constexpr const char* TUTORIAL_COVER = "tutCover";
    static constexpr const char* ANIM_CLOUD = "animCloud";

    static constexpr double ICON_FADE_SECONDS = 0.3;
    static constexpr double COVER_FADE_SECONDS = 0.5;
    static constexpr double COVER_STAGGER_SECONDS = 0.1;
    static constexpr double THUMBNAIL_SCALE = 0.75;
    static constexpr double COVER_ALPHA = 0.6;

    // A new picture of the result, or null for a result that shows none (not passed, never solved).
    static std::shared_ptr<kit::DisplayObject> drawResultIcon(Reward reward);

    // Places the stage's puzzles that the asset manager knows, with the best results of the progress store;
    // onTouchPuzzle hears the touches on every empty slot, each named after its puzzle.
    StagePage(const StageData& data, std::shared_ptr<const LayoutData> tableLayout, const kit::Listener& onTouchPuzzle);

    // Draws a result on the puzzle's place, at once or with animType "animCloud" (the old diamond fades out while
    // the new one fades in after it); nothing for a puzzle that is not on this page.
    void addStageIcon(const PuzzleData& puzzle, const StageData& stage, Reward reward, int numTurns,
                      std::string_view animType = {});

    // Covers the thumbnails of every puzzle but the first, once; taps on the covered places go nowhere.
    void addTutorialCover(const StageData& data);
    // Fades the cover's quads away one after another, then drops the cover.
    void fadeOutTutorialCover();

    std::shared_ptr<kit::DisplayObjectContainer> menuBatch() const;
    // The place of a puzzle, or null.
    std::shared_ptr<kit::DisplayObjectContainer> place(const std::string& puzzleName) const;

    void setVisible(bool value) override;
    void dispose() override;

private:
    void addPlace(kit::DisplayObjectContainer& batch, const PuzzleData& puzzle, int index,
                  const kit::Listener& onTouchPuzzle);
    void drawIcon(kit::DisplayObjectContainer& place, int index, Reward reward, int numTurns,
                  std::string_view animType);
    void cancelAnimations();

    std::shared_ptr<const LayoutData> _tableLayout;
    // A place's running icon fades, and the old icons that are fading out.
    struct IconFades {
        std::vector<kit::TweenHandle> tweens;
        std::vector<std::weak_ptr<kit::DisplayObject>> leaving;
    };

    // The icon fades of each place by its index, and the cover's fades with the cover's removal.
    std::map<int, IconFades> _iconFades;
    std::vector<kit::TweenHandle> _coverFades;
    kit::DelayedCallHandle _coverRemoval;
};

}  // namespace pelk
