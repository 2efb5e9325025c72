/*
 * Draws a completion value as a circle scaled over a fixed one, with two centred lines of text.
 * The constructor stacks the pictures, lets the automatic layout adjust one text box record, and
 * only then makes both texts from it. Afterwards setPercentage changes just the upper circle's
 * scale and the percent text.
 */
#include "game/view/PercentageIcon.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "game/view/AutoSizer.h"
#include "kit/anim/PropertyTarget.h"
#include "kit/display/Image.h"
#include "kit/text/TextField.h"

namespace pelk {

namespace {

// The texts' box, font size and scales, adjusted once by the automatic layout so that the texts are laid out
// at their size on the screen while their scale cancels the icon's own.
class TextBoxRecord : public kit::PropertyTarget {
public:
    std::optional<double> getProperty(std::string_view name) const override {
        if (const double* field = fieldOf(*this, name)) return *field;
        return std::nullopt;
    }
    bool setProperty(std::string_view name, double value) override {
        double* field = fieldOf(*this, name);
        if (field) *field = value;
        return field != nullptr;
    }

    double width = 0;
    double height = PercentageIcon::TEXT_HEIGHT;
    double fontSize = PercentageIcon::TEXT_FONT_SIZE;
    double scaleX = 1;
    double scaleY = 1;

private:
    // A template so that the const getter and the setter share one list of names; an unknown name
    // gives null, which they report as nullopt and false.
    template <class Record>
    static auto fieldOf(Record& record, std::string_view name) -> decltype(&record.width) {
        if (name == "width") return &record.width;
        if (name == "height") return &record.height;
        if (name == "fontSize") return &record.fontSize;
        if (name == "scaleX") return &record.scaleX;
        if (name == "scaleY") return &record.scaleY;
        return nullptr;
    }
};

std::shared_ptr<kit::Image> centredImage(const char* name) {
    auto image = std::make_shared<kit::Image>(Root::texture(name));
    // The pivot in the middle makes the circle grow evenly around the icon's origin; without a
    // texture it is left alone.
    if (const auto& texture = image->texture()) {
        image->setPivotX(texture->width() / 2);
        image->setPivotY(texture->height() / 2);
    }
    return image;
}

std::shared_ptr<kit::TextField> text(const TextBoxRecord& box, std::string_view words, double fontSize, double y) {
    auto field = std::make_shared<kit::TextField>(box.width, box.height, words, Root::uiFont, fontSize, 0xFFFFFF);
    field->setHAlign(kit::TextField::CENTER);
    field->setScaleX(box.scaleX);
    field->setScaleY(box.scaleY);
    // Centres the scaled box on the icon's origin: a width of 200 at scale 0.5 runs from -50 to
    // 50.
    field->setX(-box.width * 0.5 * box.scaleX);
    field->setY(y);
    return field;
}

}  // namespace

PercentageIcon::PercentageIcon() {
    auto background = centredImage("completeCircleBG");
    addChild(background);
    _scaler = centredImage("completeCircle");
    addChild(_scaler);

    auto box = std::make_shared<TextBoxRecord>();
    box->width = background->texture() ? background->texture()->width() : 0;
    // The texts read the record only while they are made, so the adjustment has to come before
    // them, and the width before the adjustment.
    AutoSizer::instance().addElement(box, "percentageIconText", true);
    AutoSizer::instance().removeElement(box);

    _textPercent = text(*box, "0%", box->fontSize, PERCENT_Y);
    addChild(_textPercent);
    addChild(text(*box, "complete", box->fontSize * LABEL_FONT_FACTOR, LABEL_Y));
}

void PercentageIcon::setPercentage(double value) {
    const double clamped = std::clamp(value, 0.0, 1.0);
    _scaler->setScale(clamped);
    // Rounded down, so 100% shows only at a full 1: 0.996 gives 99%.
    _textPercent->setText(std::to_string(static_cast<int>(std::floor(clamped * 100))) + "%");
}

}  // namespace pelk
