/*
 * Walks from the touch's target up its parents, cancelling presses on the way; if the panel is not
 * among them, it goes on to the root.
 */
#include "kit/ui/Pressable.h"

#include "kit/display/Button.h"
#include "kit/input/Touch.h"

namespace kit {

void Pressable::cancelPressesUnder(const Touch& touch, const DisplayObject* panel) {
    for (DisplayObject* object = touch.target(); object != nullptr && object != panel; object = object->parent()) {
        if (auto* pressable = dynamic_cast<Pressable*>(object)) pressable->cancelPress();
        if (auto* button = dynamic_cast<Button*>(object)) button->cancelPress();
    }
}

}  // namespace kit
