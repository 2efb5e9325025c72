#pragma once

#include <cmath>

namespace kit {

// A point or a vector in some display object's space.
struct Point {
    double x = 0;
    double y = 0;

    Point operator+(const Point& other) const { return {x + other.x, y + other.y}; }
    Point operator-(const Point& other) const { return {x - other.x, y - other.y}; }
    Point operator*(double factor) const { return {x * factor, y * factor}; }
    bool operator==(const Point& other) const = default;
    double length() const { return std::hypot(x, y); }
};

}  // namespace kit
