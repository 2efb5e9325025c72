/*
 * Answers containment, overlap and union for a rectangle held as a corner and a size, from which
 * the right and bottom edges are derived. Its methods return new values and leave the rectangle
 * itself unchanged.
 */
#pragma once

#include <algorithm>

#include "kit/display/Point.h"

namespace kit {

// An axis-aligned rectangle: its top-left corner and its size.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const Rectangle& other) const = default;

    // Edges count as inside, so that a touch on a bounding line still hits.
    bool contains(double px, double py) const { return px >= x && py >= y && px <= x + width && py <= y + height; }
    bool contains(const Point& point) const { return contains(point.x, point.y); }

    Rectangle intersection(const Rectangle& other) const {
        const double l = std::max(left(), other.left());
        const double t = std::max(top(), other.top());
        const double r = std::min(right(), other.right());
        const double b = std::min(bottom(), other.bottom());
        // Rectangles that merely touch don't overlap, and the size is never negative: spans of 0
        // to 10 and 10 to 20 give x 10 and width 0.
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
    // An empty rectangle still counts with its corner: a zero one at 0, 0 united with a 10 by 10
    // one at 50, 50 gives 60 by 60 at 0, 0.
    Rectangle united(const Rectangle& other) const {
        const double l = std::min(left(), other.left());
        const double t = std::min(top(), other.top());
        return {l, t, std::max(right(), other.right()) - l, std::max(bottom(), other.bottom()) - t};
    }
};

}  // namespace kit
