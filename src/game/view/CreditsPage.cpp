/*
 * Builds the whole page in one pass of the constructor. The layout items are adjusted first, then
 * a local helper stacks text, pictures and check boxes at a running height, so the order of the
 * calls is the order on screen. Missing layout items fall back to defaults instead of stopping the
 * build. For one store, two buttons are laid over each other at the end, and sign-in notices from
 * the platform switch which of them shows. Their listeners stay in the event map until dispose().
 */
#include "game/view/CreditsPage.h"

#include <numbers>
#include <string>

#include "game/Platform.h"
#include "game/data/Constants.h"
#include "game/data/Configuration.h"
#include "game/data/LayoutData.h"
#include "game/model/GameState.h"
#include "game/scenes/Root.h"
#include "game/view/AutoSizer.h"
#include "kit/display/Button.h"
#include "kit/display/Image.h"
#include "kit/display/Sprite.h"
#include "kit/text/TextField.h"
#include "kit/ui/Check.h"

namespace pelk {

namespace {

constexpr const char* TEXT_AREA_ITEM = "textArea";
constexpr const char* LINE_SPACE_ITEM = "lineSpace";
constexpr const char* ICONS_ITEM = "icons";
constexpr const char* CHECK_BOX_ITEM = "checkBox";
constexpr const char* CREDITS_ITEM = "credits";

constexpr const char* TITLE_LEFT = "PE";
constexpr const char* TITLE_RIGHT = "LK";
constexpr std::uint32_t TITLE_LEFT_COLOUR = 0xFA094C;
constexpr std::uint32_t TITLE_RIGHT_COLOUR = 0x09DCC5;
// The second half starts this far left of the middle, so the two halves read as one word.
constexpr double TITLE_OVERLAP = 3;
// Our menu background is dark paper: black text at low alpha, as on light paper, could not be read on it, so the
// quiet lines are pale at a higher alpha.
constexpr std::uint32_t TEXT_COLOUR = 0xF5F2DE;

// The item as the current automatic layout leaves it, or none.
std::shared_ptr<LayoutItem> adjusted(const LayoutData* layout, const char* name, const char* autoItem) {
    auto item = layout ? layout->item(name) : nullptr;
    if (!item) return nullptr;
    // Registering and removing at once applies the automatic item a single time, so later resizes
    // leave this record alone. While the auto-sizer is disabled both calls do nothing and the item
    // is returned as it was.
    AutoSizer::instance().addElement(item, autoItem, true);
    AutoSizer::instance().removeElement(item);
    return item;
}

// Stacks the column's elements downwards: each goes at the running height, which then grows by its height.
class Column {
public:
    Column(kit::Sprite& column, const LayoutItem& textArea, double gap, double iconScale)
        : _column(column), _textArea(textArea), _gap(gap), _iconScale(iconScale) {}

    // Top of the next element, counted from the column's top. It is public because the option rows
    // read it and the game-service buttons advance it by reference.
    double height = 0;

    // Advances by the text area's fixed height, whatever the text needs, and returns the field so
    // that the caller can style it further.
    std::shared_ptr<kit::TextField> line(const std::string& text) {
        auto field = makeText(text, _textArea.width, _textArea.height, kit::TextField::CENTER);
        field->setAlpha(CreditsPage::TEXT_ALPHA);
        place(field, _textArea.height);
        return field;
    }
    void image(const std::string& name) {
        auto picture = std::make_shared<kit::Image>(MenuPage::texture(name));
        picture->setScale(_iconScale);
        // Centred by the width read after scaling: a picture 100 wide in a text area of 400 starts
        // at 150.
        picture->setX((_textArea.width - picture->width()) / 2);
        place(picture, picture->height());
    }
    void title() {
        // The left half is aligned right and the right half left, so they meet in the middle: with
        // a text area of 400, the left field spans 0 to 200 and the right one starts at 197.
        const double half = _textArea.width / 2;
        auto left = makeText(TITLE_LEFT, half, _textArea.height, kit::TextField::RIGHT, TITLE_LEFT_COLOUR);
        auto right = makeText(TITLE_RIGHT, half, _textArea.height, kit::TextField::LEFT, TITLE_RIGHT_COLOUR);
        right->setX(half - TITLE_OVERLAP);
        // Set before place() moves the running height on; both halves share one line, which is
        // counted once.
        right->setY(height);
        place(left, _textArea.height);
        _column.addChild(right);
    }
    void section(const std::string& heading, const std::string& name) {
        // Skew is given in radians: 10 degrees become about 0.175.
        line(heading)->setSkewX(CreditsPage::SKEW_DEGREES * std::numbers::pi / 180);
        line(name);
        gap();
    }
    void gap() { height += _gap; }
    // The caller passes the height to count: an object placed at 50 with 30 puts the next one at
    // 80.
    void place(const std::shared_ptr<kit::DisplayObject>& object, double objectHeight) {
        object->setY(height);
        _column.addChild(object);
        height += objectHeight;
    }
    // Only creates the field; position and parent are left to the caller. The text area's scaleX
    // goes to the field's constructor and is not set as a scale.
    std::shared_ptr<kit::TextField> makeText(const std::string& text, double width, double lineHeight,
                                             const char* align, std::uint32_t colour = TEXT_COLOUR) const {
        auto field = std::make_shared<kit::TextField>(width, lineHeight, text, Root::uiFont, _textArea.scaleX, colour);
        field->setHAlign(align);
        return field;
    }

private:
    // Both references are borrowed from the page's constructor, so the helper must not outlive it.
    kit::Sprite& _column;
    const LayoutItem& _textArea;
    double _gap;
    double _iconScale;
};

}  // namespace

CreditsPage::CreditsPage(const LayoutData* tableLayout, const LayoutData* credits)
    : MenuPage(tableLayout), _column(std::make_shared<kit::Sprite>()) {
    const auto textAreaItem = adjusted(credits, TEXT_AREA_ITEM, "creditsTextArea");
    const auto icons = adjusted(credits, ICONS_ITEM, "creditsIcons");
    const auto checkBox = adjusted(credits, CHECK_BOX_ITEM, "creditsCheck");
    // Copied after the adjustment above, so the column is built with the adjusted sizes; without
    // the item, a default one stands in.
    const LayoutItem textArea = textAreaItem ? *textAreaItem : LayoutItem{};
    const auto lineSpace = credits ? credits->item(LINE_SPACE_ITEM) : nullptr;

    if (auto item = tableLayout ? tableLayout->item(CREDITS_ITEM) : nullptr) item->applyTo(*_column);
    // Must follow applyTo(), whose x it replaces: a text area of 500 on a page of 640 starts at
    // 70.
    _column->setX((width() - textArea.width) / 2);
    addChild(_column);

    // Without their items the gap is 0 and the icons keep scale 1.
    Column column(*_column, textArea, lineSpace ? lineSpace->height : 0, icons ? icons->scaleX : 1);
    column.image("menu_grey_i");
    column.title();
    column.gap();
    column.line("a game by");
    column.image("creditsLogo");
    const Configuration& configuration = Configuration::instance();
    column.line(configuration.creditsMakerName());
    column.gap();
    column.section("Game Design and Code", configuration.creditsDesignAndCodeName());
    column.section("Art", configuration.creditsArtName());
    // With the gap that ends the last section, these two leave three gaps above the options.
    column.gap();
    column.gap();

    GameState& state = GameState::instance();
    int row = 0;
    // Adds one row, label and box at the same height, and returns the box. It captures locals by
    // reference, so it is usable only inside this constructor.
    auto addOption = [&](const char* label, bool value) {
        auto box = std::make_shared<kit::Check>(texture("check-up-icon"), texture("check-down-icon"),
                                                texture("check-down-icon"), texture("check-selected-up-icon"));
        box->setSelectedDownSkin(texture("check-selected-down-icon"));
        box->setSelectedHoverSkin(texture("check-selected-down-icon"));
        if (checkBox) {
            box->setX(checkBox->x);
            box->setScaleX(checkBox->scaleX);
            box->setScaleY(checkBox->scaleY);
        }
        // Read after the scaling, as the unit for the whole row: with a side of 40 the label
        // starts at 120.
        const double side = box->height();
        // The first label has one box more of room: it is the shortest text.
        const double labelWidth = textArea.width - (row == 0 ? 4 : 5) * side;
        auto text = column.makeText(label, labelWidth, side, kit::TextField::LEFT);
        text->setAlpha(TEXT_ALPHA);
        text->setAutoSize(kit::TextField::AUTO_SIZE_HORIZONTAL);
        text->setX(3 * side);
        // The label takes the current height without advancing it; place() below moves past the
        // row once, for the box.
        text->setY(column.height);
        _column->addChild(text);
        // Set while the page is still being built, before the menu scene can get at the box, so
        // the stored value is not taken for a player's change.
        box->setSelected(value);
        column.place(box, side);
        ++row;
        return box;
    };
    // The order matters beyond the screen: the first call is row 0, which gets the wider label.
    _musicCheck = addOption(MUSIC_LABEL, state.enabledMusic());
    _gameMusicCheck = addOption(GAME_MUSIC_LABEL, state.enabledGameMusic());
    _soundFXCheck = addOption(SOUND_FX_LABEL, state.enabledSoundFX());
    column.gap();

    if (Constants::store == GAME_SERVICE_STORE) addGameServiceButtons(column.height);
}

CreditsPage::~CreditsPage() = default;

void CreditsPage::onClickGameCenterLogin() {
    if (auto* platform = Platform::instance()) platform->loginGamecenter();
}

void CreditsPage::onClickGameCenterLogo() {
    if (auto* platform = Platform::instance()) platform->showAchievements();
}

void CreditsPage::onGCSignIn() {
    // The notices are subscribed to before the buttons are created, so either pointer may still be
    // null here.
    if (gcLogoAchievements) gcLogoAchievements->setVisible(true);
    if (gcLogoSignIn) gcLogoSignIn->setVisible(false);
}

void CreditsPage::onGCSignOut() {
    if (gcLogoSignIn) gcLogoSignIn->setVisible(true);
    if (gcLogoAchievements) gcLogoAchievements->setVisible(false);
}

void CreditsPage::addGameServiceButtons(double& height) {
    if (auto* platform = Platform::instance()) {
        _eventMap.addMap(*platform, Platform::PELK_GPLAY_SIGNIN, kit::listen(this, &CreditsPage::onGCSignIn));
        _eventMap.addMap(*platform, Platform::PELK_GPLAY_SIGNOUT, kit::listen(this, &CreditsPage::onGCSignOut));
    }
    gcLogoSignIn = std::make_shared<kit::Button>(texture("googlelogin"), "", texture("googleloginDown"));
    // Pivots at the centre make the later scaling shrink the button around its middle.
    gcLogoSignIn->setPivotX(gcLogoSignIn->width() / 2);
    gcLogoSignIn->setPivotY(gcLogoSignIn->height() / 2);
    gcLogoSignIn->setX(gcLogoSignIn->width() / 2);
    // The full height is added once above the centre and once below, before scaling. From 500, a
    // button 100 high is centred at 600 and the column ends at 700; at scale 0.8 it covers 560 to
    // 640.
    height += gcLogoSignIn->height();
    gcLogoSignIn->setY(height);
    height += gcLogoSignIn->height();
    gcLogoSignIn->setScale(GAME_SERVICE_BUTTON_SCALE);
    _eventMap.addMap(*gcLogoSignIn, kit::Event::TRIGGERED, kit::listen(this, &CreditsPage::onClickGameCenterLogin));
    _column->addChild(gcLogoSignIn);

    gcLogoAchievements =
        std::make_shared<kit::Button>(texture("showAchievements"), "", texture("showAchievementsDown"));
    gcLogoAchievements->setPivotX(gcLogoAchievements->width() / 2);
    gcLogoAchievements->setPivotY(gcLogoAchievements->height() / 2);
    // Same spot as the sign-in button and no further height, since the two take turns.
    gcLogoAchievements->setPosition(gcLogoSignIn->x(), gcLogoSignIn->y());
    gcLogoAchievements->setScale(GAME_SERVICE_BUTTON_SCALE);
    _eventMap.addMap(*gcLogoAchievements, kit::Event::TRIGGERED,
                     kit::listen(this, &CreditsPage::onClickGameCenterLogo));
    _column->addChild(gcLogoAchievements);

    // Asked once: a signed-out answer also sends the sign-out notice, which would switch the buttons again.
    auto* platform = Platform::instance();
    // Without a platform the player counts as signed out and the sign-in button shows.
    const bool isSignedIn = platform && platform->isGCLoggedIn();
    gcLogoSignIn->setVisible(!isSignedIn);
    gcLogoAchievements->setVisible(isSignedIn);
}

void CreditsPage::dispose() {
    // The platform object is not the page's own, so its notices must be cut off before the base
    // class tears the page down.
    _eventMap.removeAllMappedEvents();
    MenuPage::dispose();
}

}  // namespace pelk
