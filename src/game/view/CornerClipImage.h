#pragma once

#include <memory>
#include <optional>

#include "kit/display/Image.h"
#include "kit/display/Point.h"

namespace kit {
class Painter;
class Texture;
}  // namespace kit

namespace pelk {

// An image that draws only the part of itself on one side of a straight line, by rewriting its one quad: each
// face of a Sticker is one. Owned by its sticker; drawn by it, not through the ordinary render.
class CornerClipImage : public kit::Image {
public:
    explicit CornerClipImage(std::shared_ptr<kit::Texture> texture);

    // Draws, with the painter's current transform, the part selected by the line through `position` in the
    // direction (sin(angle + pi/2), cos(angle + pi/2)), tested against the rectangle (0, 0)-contentSize. Only the
    // sign of `distance` counts (+0 and -0 both count as not negative): it picks the side to draw. The quad keeps
    // the last shape between frames.
    void renderWithTweak(kit::Painter& support, double parentAlpha, const kit::Point& contentSize,
                         const kit::Point& position, double distance, double angle);

    // Where the infinite line through a and b meets the line through e and f; none for parallel lines and, with
    // asSegment, unless the point lies on the segment from e to f (its ends included).
    static std::optional<kit::Point> lineIntersectLine(const kit::Point& a, const kit::Point& b, const kit::Point& e,
                                                       const kit::Point& f, bool asSegment = true);

    bool isClipped() const { return _clipped; }

private:
    // Vertices 0 to 3 in frame units; texture coordinates follow them across the frame.
    void setQuad(const kit::Point (&corners)[4]);
    void draw(kit::Painter& support, double parentAlpha);

    bool _clipped = false;
};

}  // namespace pelk
