/*
 * Reads a layout item's numbers from its element and puts them on display objects or text fields.
 * The same fields can also be read and written by name through the property interface, and a later
 * apply uses whatever values they hold then.
 */
#include "game/data/LayoutItem.h"

#include <cmath>
#include <numbers>

#include "kit/display/DisplayObject.h"
#include "kit/text/TextField.h"
#include "kit/xml/XmlElement.h"

namespace pelk {

namespace {
void readNumber(const kit::XmlElement& item, std::string_view name, double& field) {
    if (!item.hasAttribute(name)) return;
    const double value = item.attributeNumber(name);
    // A NaN would spread into every transform the item touches.
    field = std::isfinite(value) ? value : 0;
}
}  // namespace

LayoutItem::LayoutItem(const kit::XmlElement& item) {
    readNumber(item, "x", x);
    readNumber(item, "y", y);
    readNumber(item, "scaleX", scaleX);
    readNumber(item, "scaleY", scaleY);
    readNumber(item, "width", width);
    readNumber(item, "height", height);
    // The flag tells a given rotation of 0 from an absent one, which must leave the object's own
    // rotation alone.
    if (item.hasAttribute("rotation")) {
        readNumber(item, "rotation", rotation);
        setRotation = true;
    }
}

void LayoutItem::applyTo(kit::DisplayObject& object) const {
    object.setX(x);
    object.setY(y);
    // One dimension alone does not count as a size: a width of 200 with no height is ignored here
    // and the scales are applied instead.
    if (height != 0 && width != 0) {
        object.setHeight(height);
        object.setWidth(width);
    } else {
        object.setScaleX(scaleX);
        object.setScaleY(scaleY);
    }
    // Items hold degrees and the object takes radians, so 90 becomes about 1.571.
    if (setRotation) object.setRotation(rotation * std::numbers::pi / 180);
}

void LayoutItem::applyToText(kit::TextField& field) const {
    field.setX(x);
    field.setY(y);
    // Unlike in applyTo, each dimension counts by itself, and a zero one keeps the field's own.
    if (width != 0) field.setWidth(width);
    if (height != 0) field.setHeight(height);
    // An item without scaleX still sets the font size, to the default of 1.
    field.setFontSize(scaleX);
    if (setRotation) field.setRotation(rotation * std::numbers::pi / 180);
}

std::optional<double> LayoutItem::getProperty(std::string_view name) const {
    if (name == "x") return x;
    if (name == "y") return y;
    if (name == "scaleX") return scaleX;
    if (name == "scaleY") return scaleY;
    if (name == "rotation") return rotation;
    if (name == "width") return width;
    if (name == "height") return height;
    return std::nullopt;
}

// Values are stored as given, without the finite check made on attributes; an unknown name changes
// nothing and returns false.
bool LayoutItem::setProperty(std::string_view name, double value) {
    if (name == "x") x = value;
    else if (name == "y") y = value;
    else if (name == "scaleX") scaleX = value;
    else if (name == "scaleY") scaleY = value;
    else if (name == "width") width = value;
    else if (name == "height") height = value;
    else if (name == "rotation") {
        rotation = value;
        setRotation = true;
    } else {
        return false;
    }
    return true;
}

}  // namespace pelk
