#pragma once

#include "kit/display/Point.h"
#include "kit/display/Rectangle.h"

namespace kit {

// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(double radians);

    Point transformPoint(const Point& point) const { return transformPoint(point.x, point.y); }
    Point transformPoint(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    // The bounds of the rectangle's four transformed corners.
    Rectangle transformBounds(const Rectangle& rect) const;

    // Applies this matrix first, then the other one.
    Matrix then(const Matrix& other) const;
    // Appends: afterwards the matrix applies itself first and then `other`.
    Matrix& concat(const Matrix& other) { return *this = then(other); }
    // Prepends: afterwards the matrix applies `other` first and then itself.
    Matrix& prepend(const Matrix& other) { return *this = other.then(*this); }
    Matrix& translate(double x, double y);
    Matrix& scale(double sx, double sy);
    Matrix& rotate(double radians);
    // A singular matrix inverts to all zeroes, which maps every point onto the origin.
    Matrix inverted() const;
    double determinant() const { return a * d - b * c; }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    bool operator==(const Matrix& other) const = default;
};

}  // namespace kit
