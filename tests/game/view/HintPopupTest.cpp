/*
 * Checks the hint popups and the rating prompt without the rest of the game: their wording, their
 * place at two layout heights, and the events their buttons send. The fixture swaps the shared
 * assets and desktop for its own and puts them back afterwards. A typical case sets the revealed
 * count in the game state, builds a popup, shows it on the stage and feeds touches to the
 * processor; listeners collect the event types, which the case compares with a list. State is set
 * before the popup is built, and the popup is disposed and taken off the stage before the next
 * case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/Configuration.h"
#include "game/data/Constants.h"
#include "game/data/LayoutData.h"
#include "game/data/PuzzleData.h"
#include "game/events/HintEvent.h"
#include "game/model/GameState.h"
#include "game/model/ProgressWorld.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/HintPopupPleaseRate.h"
#include "game/view/HintPopupReset.h"
#include "game/view/HintPopupSelectNewUL.h"
#include "game/view/HintPopupSelectNextUL.h"
#include "kit/display/Button.h"
#include "kit/display/Image.h"
#include "kit/display/Quad.h"
#include "kit/display/Stage.h"
#include "kit/input/TouchProcessor.h"
#include "kit/render/Bitmap.h"
#include "kit/render/GlFixture.h"
#include "kit/sys/RecordingDesktop.h"
#include "kit/text/TextField.h"
#include "kit/xml/XmlDocument.h"

namespace {

using pelk::HintEvent;
using pelk::HintPopup;
using pelk::HintPopupPleaseRate;
using pelk::HintPopupReset;
using pelk::HintPopupSelectNewUL;
using pelk::HintPopupSelectNextUL;
using pelk::Root;

// Makes a one-colour texture of the given size. The popups under test are measured, not looked at,
// so the size of the art matters here and its picture does not.
std::shared_ptr<kit::Texture> solid(int width, int height) {
    kit::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, 0xFF404040);
    }
    return kit::Texture::fromBitmap(bitmap);
}

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so the
// failure shows up later, when the layout is initialised from it.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The popups on the shipped mid layouts, the art's sizes, a recording platform and desktop; a puzzle "P" with
// gold 3.
class HintPopupTest : public kit::testing::GlTest {
protected:
    // Builds the whole asset manager first and makes it the shared one near the end, once layouts,
    // art and puzzle are in it. The earlier shared values are kept in members for TearDown.
    void SetUp() override {
        GlTest::SetUp();
        Root::registerFonts();
        previousAssets = Root::assets;
        assets = std::make_shared<pelk::VandrelAssetManager>(1);
        const auto folder = std::filesystem::path(PELK_SOURCE_DIR) / "assets" / "layouts" / "iphone";
        for (const char* name : {"HintPopupReset", "HintPopupSelectNewUL", "HintPopupSelectNextUL"}) {
            auto layout = std::make_shared<pelk::LayoutData>();
            const auto doc = kit::XmlDocument::parse(readFile(folder / (std::string(name) + ".xml")));
            // A layout that does not initialise ends SetUp here, and GoogleTest then skips the
            // test body; the name tells which of the three failed.
            ASSERT_TRUE(layout->initWithXML(doc.root())) << name;
            assets->addLayout(name, layout);
        }
        const std::pair<const char*, std::pair<int, int>> art[] = {
            {"hintPopupBulb", {38, 50}},        {"hintRate", {220, 48}},
            {"hintPopupButtonClose", {68, 68}}, {"hintPopupButtonReset", {68, 68}},
            {"hintPopupButtonTick", {68, 68}},  {"buttonBlack", {128, 128}},
        };
        // Sizes feed into the expected bounds: the 128-unit black button, for one, is later
        // checked at a drawn width of 173.
        for (const auto& [name, size] : art) assets->addTexture(name, solid(size.first, size.second));
        auto puzzle = std::make_shared<pelk::PuzzleData>();
        puzzle->name = "P";
        // Gold is the limit the dimming test works against: with 3, a revealed count of 2 leaves
        // the new hint button live and 3 turns it off.
        puzzle->gold = 3;
        puzzle->silver = 4;
        assets->addPuzzle("P", puzzle);
        Root::assets = assets;
        previousDesktop = kit::Desktop::install(desktop);
        // Matches the 960 height of the fixture's stage, so popups placed from the constant and
        // touches given in stage units agree.
        pelk::Constants::layoutHeight = 960;
    }
    // Undoes the global changes, including those made by single tests: the rating test installs a
    // platform and sets the store, and the placement test changes the layout height. Without this
    // they would leak into the next test in the same process.
    void TearDown() override {
        progress_test::RecordingPlatform::uninstall();
        kit::Desktop::install(previousDesktop);
        Root::assets = previousAssets;
        pelk::Constants::layoutHeight = layoutHeight;
        pelk::Constants::store = store;
        GlTest::TearDown();
    }

    // Puts the popup on a stage and records the hint events it sends.
    void show(const std::shared_ptr<HintPopup>& popup) {
        shown = popup;
        stage.addChild(popup);
        // Clearing here lets one test show several popups in turn and compare the list with just
        // the events of the current one.
        sent.clear();
        for (const char* type : {HintEvent::PRESS_CLOSE, HintEvent::PRESS_NEW, HintEvent::PRESS_PLAY,
                                 HintEvent::PRESS_RESET}) {
            popup->addEventListener(type, kit::Listener::fromFunction([this](kit::Event& event) {
                                        // The type is stored before the callback runs, so a
                                        // callback that looks at the list finds the event that
                                        // triggered it.
                                        sent.push_back(event.type());
                                        if (onSent) onSent();
                                    }));
        }
    }
    // The result goes straight to the touch processor, so it is a point in stage units, not in the
    // popup's own.
    static kit::Point centreOf(const kit::DisplayObject& object) {
        const kit::Rectangle bounds = object.getBounds(nullptr);
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    // A touch that begins on the object and ends far from it.
    void press(const kit::DisplayObject& object) {
        // The centre is taken before the touch begins, so a change in the button's look while it
        // is held down cannot shift the starting point. The end point (5, 5) lies left of the
        // popups, whose boxes start at x 70.
        const kit::Point centre = centreOf(object);
        touches.enqueue(1, kit::Touch::BEGAN, centre.x, centre.y);
        touches.enqueue(1, kit::Touch::MOVED, 5, 5);
        touches.enqueue(1, kit::Touch::ENDED, 5, 5);
    }

    progress_test::ProgressWorld world;
    std::shared_ptr<pelk::VandrelAssetManager> assets;
    std::shared_ptr<pelk::VandrelAssetManager> previousAssets;
    std::shared_ptr<kit::RecordingDesktop> desktop = std::make_shared<kit::RecordingDesktop>();
    std::shared_ptr<kit::Desktop> previousDesktop;
    // Copied when GoogleTest constructs the fixture, which is before SetUp or a test body changes
    // the constant. The store below is saved in the same way.
    const int layoutHeight = pelk::Constants::layoutHeight;
    const std::string store = pelk::Constants::store;
    kit::Stage stage{640, 960};
    // Built from the stage, so it has to stay declared after it: members are initialised in order
    // of declaration and destroyed in reverse.
    kit::TouchProcessor touches{stage};
    std::shared_ptr<HintPopup> shown;
    std::vector<std::string> sent;
    // Empty unless a test sets it. It runs inside the event's dispatch, which lets a test see the
    // state of things at that moment and not just after the touch is over.
    std::function<void()> onSent;
};

// One button of a popup, for tables of cases.
template <class Popup, const std::shared_ptr<kit::Button>& (Popup::*button)() const>
const kit::Button& buttonOf(const HintPopup& popup) {
    // The cast is unchecked, so the popup must really be of the type named in the template
    // arguments. Fixing both type and getter there gives every instance the same plain signature,
    // which is what lets one table hold buttons of different popup classes. The reference is good
    // for as long as the button lives.
    return *(static_cast<const Popup&>(popup).*button)();
}

// Runs a table of popups against their expected sentence, then checks the two menus' credit line
// and button labels. The counts 1 and 2 cover the change from "1 hint" to "2 hints".
TEST_F(HintPopupTest, eachPopupSaysWhatItOffers) {
    struct Case {
        const char* label;
        int revealed;
        std::function<std::shared_ptr<HintPopup>()> make;
        std::string text;
    };
    const Case cases[] = {
        {"new", 0, [] { return std::make_shared<HintPopupSelectNewUL>("P"); },
         "You have not used any hints on this puzzle"},
        {"next, one", 1, [] { return std::make_shared<HintPopupSelectNextUL>("P"); },
         "You have used 1 hint on this puzzle"},
        {"next, two", 2, [] { return std::make_shared<HintPopupSelectNextUL>("P"); },
         "You have used 2 hints on this puzzle"},
        {"next, four", 4, [] { return std::make_shared<HintPopupSelectNextUL>("P"); },
         "You have used 4 hints on this puzzle"},
        {"reset", 0, [] { return std::make_shared<HintPopupReset>(); }, "You must to reset the puzzle to use hints."},
        {"rating", 0, [] { return std::make_shared<HintPopupPleaseRate>(); },
         "Enjoying PELK? Please rate it to let us know."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The count is set before the popup is made, because the sentence is expected to show it.
        // That is also why the table holds functions that make popups and not finished popups.
        pelk::GameState::instance().setHintsPurchased("P", c.revealed, false);
        const auto popup = c.make();
        EXPECT_EQ(popup->text()->text(), c.text);
        EXPECT_EQ(popup->text()->fontName(), Root::uiFont);
        EXPECT_EQ(popup->text()->colour(), 0x000000u);
        popup->dispose();
    }
    // Both menus say hints are unlimited, and label their black buttons in white.
    pelk::GameState::instance().setHintsPurchased("P", 2, false);
    HintPopupSelectNewUL fresh("P");
    HintPopupSelectNextUL next("P");
    for (const auto* bank : {fresh.bankText().get(), next.bankText().get()}) {
        EXPECT_EQ(bank->text(), "You have unlimited Hint Credits");
    }
    const auto label = [](kit::Button& button) {
        const auto& contents = button.contents();
        // The label is looked up as the last child of the button's contents, above the picture.
        // Anything but a text field there gives "none", so a changed child order fails the
        // comparison and does not crash.
        auto* field = dynamic_cast<kit::TextField*>(contents.getChildAt(contents.numChildren() - 1).get());
        return field ? field->text() + (field->colour() == 0xFFFFFF ? " in white" : " in colour") : "none";
    };
    EXPECT_EQ(label(*fresh.newButton()), "Show\nnew hint in white");
    EXPECT_EQ(label(*next.newButton()), "Show\nnew hint in white");
    EXPECT_EQ(label(*next.playButton()), "Play\ncurrent\nhints in white");
    fresh.dispose();
    next.dispose();
}

TEST_F(HintPopupTest, theBoxIsCentredOnTheStageAndTheBlackButtonsOnTheirItems) {
    for (int height : {960, 1136}) {
        SCOPED_TRACE(height);
        // Set ahead of the constructors, since the popups are never put on a stage here and their
        // y has to come from this constant.
        pelk::Constants::layoutHeight = height;
        HintPopupReset reset;
        EXPECT_EQ(reset.x(), 70);
        // For the 330-high box this is 315 at height 960 and 403 at 1136. The x of 70 is what
        // centres a width of 500 on 640.
        EXPECT_EQ(reset.y(), (height - 330) / 2.0);
        EXPECT_EQ(reset.box()->width(), 500);
        EXPECT_EQ(reset.box()->height(), 330);
        EXPECT_EQ(reset.box()->colour(), 0xFFFFFFu);
        HintPopupPleaseRate rating;
        // The rating image is centred across the box, 40 down.
        const kit::Rectangle image = rating.image()->getBounds(&rating);
        EXPECT_DOUBLE_EQ(image.x + image.width / 2, 250);
        EXPECT_DOUBLE_EQ(image.y + image.height / 2, 40);
        HintPopupSelectNextUL next("P");
        // This menu is taller, 520, so its top is at 220 for height 960 and at 308 for 1136.
        EXPECT_EQ(next.y(), (height - 520) / 2.0);
        // With a width of 173 the pictures run from 93.5 to 266.5 and from 273.5 to 446.5, which
        // leaves a gap of 7 between them.
        for (const auto& [button, x] : {std::pair{next.playButton(), 180.0}, std::pair{next.newButton(), 360.0}}) {
            // The picture's bounds: the label's box runs 2 past the 128-unit art.
            const kit::Rectangle bounds = button->contents().getChildAt(0)->getBounds(&next);
            EXPECT_NEAR(bounds.x + bounds.width / 2, x, 1e-9);
            EXPECT_NEAR(bounds.y + bounds.height / 2, 315, 1e-9);
            EXPECT_NEAR(bounds.width, 173, 1e-9);
        }
        reset.dispose();
        rating.dispose();
        next.dispose();
    }
}

TEST_F(HintPopupTest, eachButtonActsWhenATouchThatBeganOnItEndsWherever) {
    // Two revealed hints are below the gold of 3, so the new hint button of the second menu is
    // live and can be tested with the others.
    pelk::GameState::instance().setHintsPurchased("P", 2, false);
    using Getter = const kit::Button& (*)(const HintPopup&);
    struct Case {
        const char* label;
        std::function<std::shared_ptr<HintPopup>()> make;
        Getter button;
        const char* event;
    };
    const auto newMenu = [] { return std::make_shared<HintPopupSelectNewUL>("P"); };
    const auto nextMenu = [] { return std::make_shared<HintPopupSelectNextUL>("P"); };
    const auto reset = [] { return std::make_shared<HintPopupReset>(); };
    const Case cases[] = {
        {"new: new hint", newMenu, buttonOf<HintPopupSelectNewUL, &HintPopupSelectNewUL::newButton>,
         HintEvent::PRESS_NEW},
        {"new: close", newMenu, buttonOf<HintPopupSelectNewUL, &HintPopupSelectNewUL::closeButton>,
         HintEvent::PRESS_CLOSE},
        {"next: play", nextMenu, buttonOf<HintPopupSelectNextUL, &HintPopupSelectNextUL::playButton>,
         HintEvent::PRESS_PLAY},
        {"next: new hint", nextMenu, buttonOf<HintPopupSelectNextUL, &HintPopupSelectNextUL::newButton>,
         HintEvent::PRESS_NEW},
        {"next: close", nextMenu, buttonOf<HintPopupSelectNextUL, &HintPopupSelectNextUL::closeButton>,
         HintEvent::PRESS_CLOSE},
        {"reset: close", reset, buttonOf<HintPopupReset, &HintPopupReset::closeButton>, HintEvent::PRESS_CLOSE},
        {"reset: reset", reset, buttonOf<HintPopupReset, &HintPopupReset::resetButton>, HintEvent::PRESS_RESET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        show(c.make());
        const kit::Button& button = c.button(*shown);
        const kit::Point centre = centreOf(button);
        touches.enqueue(1, kit::Touch::BEGAN, centre.x, centre.y);
        // Going down changes the look and sends nothing; the event is expected with the end of the
        // touch, although by then the finger is far outside the button.
        EXPECT_EQ(button.state(), kit::Button::STATE_DOWN);
        EXPECT_TRUE(sent.empty());
        touches.enqueue(1, kit::Touch::MOVED, 5, 5);
        touches.enqueue(1, kit::Touch::ENDED, 5, 5);
        EXPECT_EQ(sent, std::vector<std::string>{c.event});
        EXPECT_EQ(button.state(), kit::Button::STATE_UP);
        // A touch that ends on the button but began elsewhere on the popup does nothing.
        sent.clear();
        // The start point is just inside the box's corner, so the touch does begin on the popup,
        // though not on a button.
        const kit::Rectangle box = shown->box()->getBounds(nullptr);
        touches.enqueue(1, kit::Touch::BEGAN, box.x + 4, box.y + 4);
        touches.enqueue(1, kit::Touch::MOVED, centre.x, centre.y);
        touches.enqueue(1, kit::Touch::ENDED, centre.x, centre.y);
        EXPECT_TRUE(sent.empty());
        shown->dispose();
        // Leaves the stage empty, so the next case's touches cannot land on a popup that has been
        // disposed.
        stage.removeChildren();
    }
}

TEST_F(HintPopupTest, theNewHintButtonIsDimmedAndInertOnceTheRevealedCountReachesGold) {
    struct Case {
        int revealed;
        bool isDimmed;
    };
    // Gold 3; a count above it may come from older data.
    const Case cases[] = {{1, false}, {2, false}, {3, true}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.revealed);
        pelk::GameState::instance().setHintsPurchased("P", c.revealed, false);
        auto menu = std::make_shared<HintPopupSelectNextUL>("P");
        show(menu);
        EXPECT_EQ(menu->newButton()->alpha(), c.isDimmed ? 0.5 : 1);
        EXPECT_EQ(menu->playButton()->alpha(), 1);
        press(*menu->newButton());
        EXPECT_EQ(sent, c.isDimmed ? std::vector<std::string>{} : std::vector<std::string>{HintEvent::PRESS_NEW});
        // The play button works either way.
        sent.clear();
        press(*menu->playButton());
        EXPECT_EQ(sent, std::vector<std::string>{HintEvent::PRESS_PLAY});
        menu->dispose();
        stage.removeChildren();
    }
}

// Presses the tick or the cross under different stores and checks four effects: the answer in the
// game state, one save of the options, the page opened, and the close event.
TEST_F(HintPopupTest, eitherRatingButtonRecordsTheAnswerThenClosesAndTheTickOpensTheStoresPage) {
    auto& platform = progress_test::RecordingPlatform::installNew();
    const auto& configuration = pelk::Configuration::instance();
    ASSERT_TRUE(configuration.isValid());
    struct Case {
        const char* label;
        std::string store;
        bool isTick;
        std::optional<std::string> opened;
    };
    const Case cases[] = {
        {"gplay tick", "gplay", true, configuration.reviewAddress("gplay")},
        {"amazon tick", "amazon", true, configuration.reviewAddress("amazon")},
        {"samsung tick: no page", "samsung", true, std::nullopt},
        {"gplay cross", "gplay", false, std::nullopt},
    };
    // The first two addresses must exist before they are dereferenced. They must also differ, or
    // opening the wrong store's page would go unnoticed.
    ASSERT_TRUE(cases[0].opened && cases[1].opened);
    EXPECT_NE(*cases[0].opened, *cases[1].opened);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The answer is put back first and the counter zeroed after it, so a save caused by the
        // reset itself would not be counted as the button's.
        pelk::GameState::instance().setVoteDone(false, false);
        platform.optionsSaves = 0;
        desktop->openedUrls.clear();
        pelk::Constants::store = c.store;
        auto prompt = std::make_shared<HintPopupPleaseRate>();
        show(prompt);
        // What the scene sees when the close arrives.
        bool wasAnswered = false;
        std::size_t openedBefore = 0;
        // Notes what is already done when the close event arrives. A scene may drop the prompt on
        // that event, so the answer and the page have to come before it.
        onSent = [&] {
            wasAnswered = pelk::GameState::instance().voteDone();
            openedBefore = desktop->openedUrls.size();
        };
        press(c.isTick ? *prompt->tickButton() : *prompt->closeButton());
        // The callback refers to locals of this loop turn, so it is removed before they go out of
        // scope.
        onSent = nullptr;
        EXPECT_EQ(sent, std::vector<std::string>{HintEvent::PRESS_CLOSE});
        EXPECT_TRUE(wasAnswered);
        // The answer is written with the options, so it holds after a restart.
        EXPECT_EQ(platform.optionsSaves, 1);
        const std::vector<std::string> expected =
            c.opened ? std::vector<std::string>{*c.opened} : std::vector<std::string>{};
        EXPECT_EQ(desktop->openedUrls, expected);
        // Equal counts mean that the page was opened before the close was sent: 1 and 1 for a tick
        // with a known page, 0 and 0 for the cross or a store without one.
        EXPECT_EQ(openedBefore, expected.size());
        prompt->dispose();
        stage.removeChildren();
    }
}

}  // namespace
