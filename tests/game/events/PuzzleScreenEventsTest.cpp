#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/events/HintEvent.h"
#include "game/events/PuzzleAreaVCEvent.h"
#include "game/events/PuzzleGridCSEvent.h"
#include "game/events/PuzzleMenuVCEvent.h"
#include "game/events/PuzzlePallettVCEvent.h"
#include "kit/display/Sprite.h"

namespace {

using pelk::HintEvent;
using pelk::PuzzleAreaVCEvent;
using pelk::PuzzleGridCSEvent;
using pelk::PuzzleMenuVCEvent;
using pelk::PuzzlePallettVCEvent;

// A listener tells events apart by type alone: two types of one sender with the same text would send a press to
// the wrong handler. The session controller sends both grid and hint events, so those share one set.
TEST(PuzzleScreenEvents, noTwoTypesThatOneSenderRaisesShareAText) {
    // Each inner list holds the types one sender can raise. A new type is checked only once it is
    // added here, and a text may recur in another list, since just the clashes within a list
    // matter.
    const std::vector<std::vector<std::string>> senders = {
        {PuzzleAreaVCEvent::TOUCH_DOWN, PuzzleAreaVCEvent::TOUCH_MOVED, PuzzleAreaVCEvent::PRESS_HOME,
         PuzzleAreaVCEvent::PRESS_RESET, PuzzleAreaVCEvent::PRESS_HINT, PuzzleAreaVCEvent::PRESS_NEXT,
         PuzzleAreaVCEvent::PRESS_PREV, PuzzleAreaVCEvent::PRESS_MENU},
        {PuzzleGridCSEvent::FORCE_PUZZLE, PuzzleGridCSEvent::TRANS_PUZZLE, PuzzleGridCSEvent::COMPLETE_PUZZLE,
         PuzzleGridCSEvent::DONE_TRANSITION, PuzzleGridCSEvent::GOTO_LEVEL_SELECT, PuzzleGridCSEvent::FORCE_MENU,
         PuzzleGridCSEvent::TRANS_MENU, HintEvent::SHOW_HINT_SELECT, HintEvent::SHOW_HINT_RESET},
        {HintEvent::PRESS_CLOSE, HintEvent::PRESS_RESET, HintEvent::PRESS_PLAY, HintEvent::PRESS_NEW,
         HintEvent::DO_MOVE},
        // The area view raises the developer tools' edit and save besides its own.
        {PuzzleAreaVCEvent::TOUCH_DOWN, PuzzleAreaVCEvent::TOUCH_MOVED, PuzzleAreaVCEvent::PRESS_HOME,
         PuzzleAreaVCEvent::PRESS_RESET, PuzzleAreaVCEvent::PRESS_HINT, PuzzleAreaVCEvent::PRESS_MENU,
         PuzzleMenuVCEvent::RESET_PUZZLE, PuzzleMenuVCEvent::EMPTY_PUZZLE, PuzzleMenuVCEvent::SET_PUZZLE,
         PuzzleMenuVCEvent::TOGGLE_EDIT, PuzzleMenuVCEvent::SET_COL_BLOCK, PuzzleMenuVCEvent::SAVE_PUZZLE,
         PuzzleMenuVCEvent::GOTO_LEVEL_SELECT},
    };
    for (const auto& types : senders) {
        SCOPED_TRACE(types.front());
        // A set drops repeated texts, so it is smaller than the list exactly when two types share
        // one.
        EXPECT_EQ(std::set<std::string>(types.begin(), types.end()).size(), types.size());
    }
}

// The sender is a display object inside the scene: as the senders make them, the events reach only the
// listeners on the sender; the kit's flag and data, when given, pass through every constructor.
TEST(PuzzleScreenEvents, asSentTheyStayOnTheSenderAndTheKitsFlagAndDataPassThrough) {
    auto scene = std::make_shared<kit::Sprite>();
    auto sender = std::make_shared<kit::Sprite>();
    scene->addChild(sender);
    std::vector<std::string> heardBySender;
    std::vector<std::string> heardByScene;
    std::vector<int> data;
    // Makes a listener that notes the type in the list passed in and the data in the common list.
    // It holds references, so the lists must outlive the dispatching.
    const auto record = [&](std::vector<std::string>& into) {
        return kit::Listener::fromFunction([&into, &data](kit::Event& event) {
            into.push_back(event.type());
            // any_cast throws on an empty std::any, and the first event sent below has no data.
            if (event.data().has_value()) data.push_back(std::any_cast<int>(event.data()));
        });
    };
    const std::vector<std::string> types = {PuzzleAreaVCEvent::TOUCH_DOWN, PuzzlePallettVCEvent::PRESS_PALLETT,
                                            PuzzleGridCSEvent::COMPLETE_PUZZLE, HintEvent::DO_MOVE,
                                            PuzzleMenuVCEvent::SAVE_PUZZLE};
    for (const auto& type : types) {
        sender->addEventListener(type, record(heardBySender));
        scene->addEventListener(type, record(heardByScene));
    }
    // Sends one event of each class in the order of types, so that what was heard can be compared
    // with types directly.
    const auto sendAll = [&](bool bubbles, std::any given) {
        PuzzleAreaVCEvent touch(PuzzleAreaVCEvent::TOUCH_DOWN, bubbles, given);
        PuzzlePallettVCEvent press(PuzzlePallettVCEvent::PRESS_PALLETT, bubbles, given);
        PuzzleGridCSEvent complete(PuzzleGridCSEvent::COMPLETE_PUZZLE, bubbles, given);
        HintEvent move(HintEvent::DO_MOVE, bubbles, given);
        PuzzleMenuVCEvent save(PuzzleMenuVCEvent::SAVE_PUZZLE, bubbles, given);
        sender->dispatchEvent(touch);
        sender->dispatchEvent(press);
        sender->dispatchEvent(complete);
        sender->dispatchEvent(move);
        sender->dispatchEvent(save);
    };

    // Neither flag nor data is passed, so this shows the constructor's own defaults: the scene
    // hears nothing.
    PuzzleGridCSEvent asSent(PuzzleGridCSEvent::COMPLETE_PUZZLE);
    asSent.colour = 3;
    sender->dispatchEvent(asSent);
    EXPECT_EQ(heardBySender, std::vector<std::string>{PuzzleGridCSEvent::COMPLETE_PUZZLE});
    EXPECT_TRUE(heardByScene.empty());

    heardBySender.clear();
    sendAll(false, 4);
    EXPECT_EQ(heardBySender, types);
    EXPECT_TRUE(heardByScene.empty());
    sendAll(true, 5);
    EXPECT_EQ(heardByScene, types);
    // The first round is heard by the sender alone and gives five 4s. The second is heard by
    // sender and scene, five events twice, and gives ten 5s. The event sent before them had no
    // data and adds nothing.
    EXPECT_EQ(data, (std::vector<int>{4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}));
}

}  // namespace
