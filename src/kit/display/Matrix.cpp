/*
 * Builds, chains and inverts 2D affine transforms and maps rectangles through them. scale() and
 * rotate() go through concat() and so through then(), while translate() adds straight to tx and
 * ty; all three change the matrix in place and act after what it already holds.
 */
#include "kit/display/Matrix.h"

#include <algorithm>
#include <cmath>

namespace kit {

Matrix Matrix::rotation(double radians) {
    const double cosR = std::cos(radians);
    const double sinR = std::sin(radians);
    return {cosR, sinR, -sinR, cosR, 0, 0};
}

// All four corners are measured because a rotation can make any of them outermost: a quarter turn
// takes a 10 by 20 rectangle at 0, 0 to x -20, y 0, width 20, height 10.
Rectangle Matrix::transformBounds(const Rectangle& rect) const {
    const Point corners[4] = {transformPoint(rect.left(), rect.top()), transformPoint(rect.right(), rect.top()),
                              transformPoint(rect.left(), rect.bottom()), transformPoint(rect.right(), rect.bottom())};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Matrix Matrix::then(const Matrix& o) const {
    return {a * o.a + b * o.c,           a * o.b + b * o.d,           c * o.a + d * o.c,
            c * o.b + d * o.d,           tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

Matrix& Matrix::translate(double x, double y) {
    tx += x;
    ty += y;
    return *this;
}

Matrix& Matrix::scale(double sx, double sy) { return concat(scaling(sx, sy)); }

Matrix& Matrix::rotate(double radians) { return concat(rotation(radians)); }

Matrix Matrix::inverted() const {
    const double det = determinant();
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is run through the inverted linear part and negated: scaling by 2 and then moving
    // by 10 inverts to scale 0.5 and offset -5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace kit
