/*
 * Shows a long list through a fixed pool of row sprites. Setters and touches change the items, the
 * selection or the scroll, and refreshRows() then points the pool at the items now in view.
 * Touches go to the list itself, which works out the tapped item from the scroll and the row
 * height.
 */
#include "kit/ui/List.h"

#include <algorithm>
#include <cmath>

#include "kit/display/Quad.h"
#include "kit/input/Touch.h"
#include "kit/input/TouchEvent.h"
#include "kit/text/TextField.h"
#include "kit/ui/DesktopTheme.h"

namespace kit {

// Sizes are at least 1, which keeps the divisions by _rowHeight valid. The row height is fixed
// here, while row colours are read from the theme at each refresh.
List::List(double width, double height)
    : _width(std::max(width, 1.0)), _height(std::max(height, 1.0)),
      _rowHeight(std::max(DesktopTheme::style().rowHeight, 1.0)),
      _background(std::make_shared<Quad>(_width, _height, DesktopTheme::style().backgroundColour)) {
    const auto& look = DesktopTheme::style();
    addChild(_background);
    // The extra row covers a scroll between rows: a height of 96 with rows of 24 fits 4, but at
    // scroll 10 parts of 5 are in view.
    const int rowCount = static_cast<int>(std::ceil(_height / _rowHeight)) + 1;
    for (int i = 0; i < rowCount; ++i) {
        Row row{std::make_shared<Sprite>(), std::make_shared<Quad>(_width, _rowHeight),
                std::make_shared<TextField>(_width - 2 * look.padding, _rowHeight, "", look.fontName, look.fontSize,
                                            look.textColour)};
        row.text->setHAlign(TextField::LEFT);
        row.text->setX(look.padding);
        row.sprite->addChild(row.background);
        row.sprite->addChild(row.text);
        row.sprite->setTouchable(false);
        addChild(row.sprite);
        _rows.push_back(std::move(row));
    }
    setClipRect(Rectangle{0, 0, _width, _height});
    addEventListener(TouchEvent::TOUCH, listen(this, &List::onTouch));
    refreshRows();
}

List::~List() = default;

void List::setItems(std::vector<ListItem> items) {
    const bool hadSelection = _selectedIndex >= 0;
    _items = std::move(items);
    _selectedIndex = -1;
    _scrollY = 0;
    refreshRows();
    // Sent last, so listeners see the new items with selection and scroll already cleared.
    if (hadSelection) dispatchEventWith(Event::CHANGE);
}

void List::setSelectedIndex(int index) {
    // An index out of range clears the selection.
    if (index < -1 || index >= static_cast<int>(_items.size())) index = -1;
    if (index == _selectedIndex) return;
    _selectedIndex = index;
    refreshRows();
    dispatchEventWith(Event::CHANGE);
}

const ListItem* List::selectedItem() const {
    return _selectedIndex >= 0 ? &_items[static_cast<std::size_t>(_selectedIndex)] : nullptr;
}

double List::maxVerticalScrollPosition() const {
    // Never negative, so the clamp in setVerticalScrollPosition() has ordered bounds. Ten rows of
    // 24 in a height of 100 give 140.
    return std::max(0.0, static_cast<double>(_items.size()) * _rowHeight - _height);
}

void List::setVerticalScrollPosition(double position) {
    _scrollY = std::clamp(position, 0.0, maxVerticalScrollPosition());
    refreshRows();
}

int List::itemIndexAt(double localY) const {
    if (localY < 0 || localY > _height) return -1;
    // With rows of 24 and a scroll of 10, a localY of 30 gives 40 / 24, so item 1.
    const auto index = static_cast<long>(std::floor((localY + _scrollY) / _rowHeight));
    return index >= 0 && index < static_cast<long>(_items.size()) ? static_cast<int>(index) : -1;
}

// With the touch forgotten, its end selects nothing; the scroll stays where it is.
void List::cancelPress() { _drag.release(); }

void List::refreshRows() {
    const auto& look = DesktopTheme::style();
    // At scroll 60 with rows of 24 the first item is 2, placed at y -12 and cut by the clip
    // rectangle.
    const auto first = static_cast<std::size_t>(std::floor(_scrollY / _rowHeight));
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        Row& row = _rows[i];
        const std::size_t index = first + i;
        const bool isShown = index < _items.size();
        row.sprite->setVisible(isShown);
        if (!isShown) continue;
        row.sprite->setY(static_cast<double>(index) * _rowHeight - _scrollY);
        const bool isSelected = static_cast<int>(index) == _selectedIndex;
        // Stripes follow the item's index, not the pool's, so they move with the items while
        // scrolling.
        row.background->setColour(isSelected ? look.accentColour
                                             : (index % 2 == 0 ? look.backgroundColour : look.alternateRowColour));
        row.text->setColour(isSelected ? look.selectedTextColour : look.textColour);
        if (row.text->text() != _items[index].text) row.text->setText(_items[index].text);
    }
}

Rectangle List::getBounds(const DisplayObject* targetSpace) const {
    // The view box alone counts, as pooled rows can reach past it.
    return getTransformationMatrix(targetSpace).transformBounds(Rectangle{0, 0, _width, _height});
}

DisplayObject* List::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    return Rectangle{0, 0, _width, _height}.contains(localPoint) ? this : nullptr;
}

void List::onTouch(TouchEvent& event) {
    // Selecting dispatches "change", whose listener may release the list; this keeps it alive
    // until the end.
    const auto keep = weak_from_this().lock();
    if (!_drag.isFollowing()) {
        if (auto began = event.getTouch(this, Touch::BEGAN)) _drag.follow(began->id(), began->getLocation(this).y, _scrollY);
        return;
    }
    const auto touch = _drag.findIn(event.getTouches(this));
    if (!touch) return;
    const double y = touch->getLocation(this).y;
    if (touch->phase() == Touch::MOVED) {
        // Crossing the threshold restarts the measure: a touch from y 100 to 80 begins the drag
        // without scrolling, and a further move to 70 scrolls by 10.
        _drag.moveTo(y, _scrollY);
        if (_drag.isDragging()) setVerticalScrollPosition(_drag.scrollFor(y));
    } else if (touch->phase() == Touch::ENDED) {
        // The end of a drag is not a tap, so it leaves the selection alone.
        if (_drag.release()) return;
        const int index = itemIndexAt(y);
        if (index >= 0) setSelectedIndex(index);
    }
}

}  // namespace kit
