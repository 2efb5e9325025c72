#pragma once

#include <memory>
#include <vector>

#include "kit/display/Sprite.h"
#include "kit/ui/DragGesture.h"
#include "kit/ui/ListItem.h"
#include "kit/ui/Pressable.h"

namespace kit {

class Quad;
class TextField;
class TouchEvent;

// A vertical list of text items in the desktop look that the player scrolls by dragging and selects by tapping;
// "change" follows every change of the selection. Only the rows in view exist, so long lists cost little.
// Owned like any display object.
class List : public Sprite, public Pressable {
public:
    List(double width, double height);
    ~List() override;

    // Replaces the items and clears the selection (with "change" when there was one) and the scroll.
    void setItems(std::vector<ListItem> items);
    const std::vector<ListItem>& items() const { return _items; }

    // -1 for none.
    int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    // Null when nothing is selected.
    const ListItem* selectedItem() const;

    double verticalScrollPosition() const { return _scrollY; }
    void setVerticalScrollPosition(double position);
    double maxVerticalScrollPosition() const;
    double rowHeight() const { return _rowHeight; }

    // The item shown at a point of the list's space; -1 for none.
    int itemIndexAt(double localY) const;

    void cancelPress() override;

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;

private:
    struct Row {
        std::shared_ptr<Sprite> sprite;
        std::shared_ptr<Quad> background;
        std::shared_ptr<TextField> text;
    };

    void onTouch(TouchEvent& event);
    void refreshRows();

    double _width;
    double _height;
    double _rowHeight;
    std::shared_ptr<Quad> _background;
    std::vector<Row> _rows;
    std::vector<ListItem> _items;
    int _selectedIndex = -1;
    double _scrollY = 0;
    DragGesture _drag;
};

}  // namespace kit
