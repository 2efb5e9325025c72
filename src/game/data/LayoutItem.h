#pragma once

#include <optional>
#include <string_view>

#include "kit/anim/PropertyTarget.h"

namespace kit {
class DisplayObject;
class TextField;
class XmlElement;
}  // namespace kit

namespace pelk {

// One named item of a fixed layout: a position, scales or a size, and an optional rotation. Owned by its
// LayoutData and shared with the screens (and the auto-sizer) that read or adjust it as a plain record.
class LayoutItem : public kit::PropertyTarget {
public:
    LayoutItem() = default;
    // Reads the "item" element's attributes; an absent one keeps its default, text that is no number reads 0.
    explicit LayoutItem(const kit::XmlElement& item);

    // Sets the position, then the size when the item gives both width and height (height first) or else the
    // scales, and the rotation only when the item gives one.
    void applyTo(kit::DisplayObject& object) const;
    // For a text item: the position, width and height as the field's box (each when non-zero), scaleX as the
    // font size, and the rotation when given; the field's scales are left alone.
    void applyToText(kit::TextField& field) const;

    // "x", "y", "scaleX", "scaleY", "rotation" (degrees), "width" and "height"; setting "rotation" makes it given.
    std::optional<double> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, double value) override;

    double x = 0;
    double y = 0;
    // For a text item, the font size.
    double scaleX = 1;
    double scaleY = 1;
    // In degrees.
    double rotation = 0;
    bool setRotation = false;
    double height = 0;
    // For a text item, the width of the text box.
    double width = 0;
};

}  // namespace pelk
