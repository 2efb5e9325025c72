/*
 * Cuts a textured rectangle along a straight line by rewriting the image's single quad.
 * renderWithTweak intersects the line with the four edges of the content rectangle, and the pair
 * of edges hit decides the shape: one quad, a triangle, or two quads drawn one after the other.
 * setQuad moves vertices and texture coordinates together, and draw sends the result through the
 * filter if there is one. The hits are in content units and the outer corners in frame units, so
 * the shape joins up when both sizes agree.
 */
#include "game/view/CornerClipImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/render/FragmentFilter.h"
#include "kit/render/Painter.h"
#include "kit/render/Texture.h"

namespace pelk {

namespace {

// A line through a corner must meet both edges there, though the computed point may land a rounding error past
// the segment's end.
constexpr double ON_SEGMENT_TOLERANCE = 1e-9;

}  // namespace

CornerClipImage::CornerClipImage(std::shared_ptr<kit::Texture> texture) : kit::Image(std::move(texture)) {}

std::optional<kit::Point> CornerClipImage::lineIntersectLine(const kit::Point& a, const kit::Point& b,
                                                             const kit::Point& e, const kit::Point& f, bool asSegment) {
    // Each line is written as a*x + b*y + c = 0 and the pair is solved by determinants. The line
    // through (0, 2) and (1, 2) against the edge from (4, 0) to (4, 10) gives a denominator of 10
    // and the point (40 / 10, 20 / 10) = (4, 2).
    const double a1 = b.y - a.y;
    const double b1 = a.x - b.x;
    const double c1 = b.x * a.y - a.x * b.y;
    const double a2 = f.y - e.y;
    const double b2 = e.x - f.x;
    const double c2 = f.x * e.y - e.x * f.y;
    const double denominator = a1 * b2 - a2 * b1;
    // Also zero when two defining points coincide, so an edge of zero length is never hit.
    if (denominator == 0) return std::nullopt;
    const kit::Point ip{(b1 * c2 - b2 * c1) / denominator, (a2 * c1 - a1 * c2) / denominator};
    if (asSegment) {
        // A point on the line lies within the segment when neither end is farther away than the
        // segment is long: 30 past the end of a 100 long edge is 130 from its start, and is
        // rejected.
        const double length = std::hypot(f.x - e.x, f.y - e.y);
        const double slack = length + ON_SEGMENT_TOLERANCE * std::max(1.0, length);
        if (std::hypot(ip.x - e.x, ip.y - e.y) > slack || std::hypot(ip.x - f.x, ip.y - f.y) > slack) {
            return std::nullopt;
        }
    }
    return ip;
}

void CornerClipImage::renderWithTweak(kit::Painter& support, double parentAlpha, const kit::Point& contentSize,
                                      const kit::Point& position, double distance, double angle) {
    if (!texture()) return;
    const double w = contentSize.x;
    const double h = contentSize.y;
    // A second point one unit along the line: angle 0 gives a horizontal line, pi / 2 a vertical
    // one.
    const kit::Point b{position.x + std::sin(angle + std::numbers::pi / 2),
                       position.y + std::cos(angle + std::numbers::pi / 2)};
    const auto top = lineIntersectLine(position, b, {0, 0}, {w, 0});
    const auto right = lineIntersectLine(position, b, {w, 0}, {w, h});
    const auto bottom = lineIntersectLine(position, b, {w, h}, {0, h});
    const auto left = lineIntersectLine(position, b, {0, h}, {0, 0});

    const double fw = texture()->width();
    const double fh = texture()->height();
    const bool isNegative = distance < 0;
    // The band that completes a two-draw shape overlaps it by one unit, but never reaches past the image.
    const auto bandAbove = [fh](double y) { return std::clamp(y - 1, 0.0, fh); };
    const auto bandBelow = [fh](double y) { return std::clamp(y + 1, 0.0, fh); };

    // The line misses the rectangle, so it is all or nothing. A distance of zero draws nothing
    // here, while below it selects the same side as a positive one.
    if (!top && !right && !bottom && !left) {
        if (distance <= 0) return;
        // The quad still has the shape of an earlier cut and must be restored once; the early
        // return above leaves both quad and flag alone.
        if (_clipped) {
            setQuad({{0, 0}, {fw, 0}, {0, fh}, {fw, fh}});
            _clipped = false;
        }
        draw(support, parentAlpha);
        return;
    }

    if (left && right) {
        // With h = 100 and a level line at y = 30, a distance of 5 keeps 30 to 100, the part
        // holding the middle; a distance of -5 keeps 0 to 30.
        const bool keepsLower = (position.y < h / 2) != isNegative;
        if (keepsLower) {
            setQuad({{0, left->y}, {fw, right->y}, {0, fh}, {fw, fh}});
        } else {
            setQuad({{0, 0}, {fw, 0}, {0, left->y}, {fw, right->y}});
        }
        draw(support, parentAlpha);
    } else if (top && bottom) {
        const bool keepsRight = (position.x < w / 2) != isNegative;
        if (keepsRight) {
            setQuad({{top->x, 0}, {fw, 0}, {bottom->x, fh}, {fw, fh}});
        } else {
            setQuad({{0, 0}, {top->x, 0}, {0, fh}, {bottom->x, fh}});
        }
        draw(support, parentAlpha);
    } else if (top && left) {
        if (isNegative) {
            // Vertices 2 and 3 coincide, which collapses half of the quad and leaves the cut-off
            // corner as a triangle.
            setQuad({{0, 0}, {top->x, 0}, {0, left->y}, {0, left->y}});
            draw(support, parentAlpha);
        } else {
            // What remains has five corners, too many for one quad. With a 100 by 100 frame,
            // top->x = 40 and left->y = 30, this piece covers y 0 to 30 and the band below covers
            // 29 to 100.
            setQuad({{top->x, 0}, {fw, 0}, {0, left->y}, {fw, left->y}});
            draw(support, parentAlpha);
            setQuad({{0, bandAbove(left->y)}, {fw, bandAbove(left->y)}, {0, fh}, {fw, fh}});
            draw(support, parentAlpha);
        }
    } else if (top && right) {
        if (isNegative) {
            setQuad({{top->x, 0}, {fw, 0}, {fw, right->y}, {fw, right->y}});
            draw(support, parentAlpha);
        } else {
            setQuad({{0, 0}, {top->x, 0}, {0, right->y}, {fw, right->y}});
            draw(support, parentAlpha);
            setQuad({{0, bandAbove(right->y)}, {fw, bandAbove(right->y)}, {0, fh}, {fw, fh}});
            draw(support, parentAlpha);
        }
    } else if (bottom && left) {
        if (isNegative) {
            setQuad({{0, left->y}, {bottom->x, fh}, {0, fh}, {0, fh}});
            draw(support, parentAlpha);
        } else {
            // Here the slanted piece is the lower one, so the band fills from the top: with
            // left->y = 70 and fh = 100 they cover 70 to 100 and 0 to 71.
            setQuad({{0, left->y}, {fw, left->y}, {bottom->x, fh}, {fw, fh}});
            draw(support, parentAlpha);
            setQuad({{0, 0}, {fw, 0}, {0, bandBelow(left->y)}, {fw, bandBelow(left->y)}});
            draw(support, parentAlpha);
        }
    } else if (bottom && right) {
        if (isNegative) {
            setQuad({{bottom->x, fh}, {fw, right->y}, {fw, fh}, {fw, fh}});
            draw(support, parentAlpha);
        } else {
            setQuad({{0, right->y}, {fw, right->y}, {0, fh}, {bottom->x, fh}});
            draw(support, parentAlpha);
            setQuad({{0, 0}, {fw, 0}, {0, bandBelow(right->y)}, {fw, bandBelow(right->y)}});
            draw(support, parentAlpha);
        }
    } else {
        // A line that meets a single edge draws nothing and leaves the quad as it was.
        return;
    }
    _clipped = true;
}

void CornerClipImage::setQuad(const kit::Point (&corners)[4]) {
    const double fw = texture()->width();
    const double fh = texture()->height();
    for (int i = 0; i < 4; ++i) {
        setVertexPosition(i, corners[i].x, corners[i].y);
        // Tying the coordinate to the position crops the picture instead of squeezing it: x = 25
        // in a frame of 100 samples at 0.25. An empty frame gives 0 rather than a division by
        // zero.
        setTexCoords(i, fw != 0 ? corners[i].x / fw : 0, fh != 0 ? corners[i].y / fh : 0);
    }
}

void CornerClipImage::draw(kit::Painter& support, double parentAlpha) {
    if (const auto& pass = filter()) {
        pass->render(*this, support, parentAlpha);
    } else {
        kit::Image::render(support, parentAlpha);
    }
}

}  // namespace pelk
