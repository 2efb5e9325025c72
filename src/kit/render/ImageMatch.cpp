/*
 * Shrinks pictures by averaging blocks and counts the pixels in which two shrunken ones differ.
 * The caller reduces first, since compare() takes its inputs as they are.
 */
#include "kit/render/ImageMatch.h"

#include <algorithm>
#include <cstddef>

namespace kit {

ImageMatch::ImageMatch(int channelTolerance, double changedShare)
    : _channelTolerance(std::max(channelTolerance, 0)), _changedShare(std::clamp(changedShare, 0.0, 1.0)) {}

Bitmap ImageMatch::reduce(const Bitmap& full, int factor) {
    factor = std::max(factor, 1);
    Bitmap small(full.width() / factor, full.height() / factor);
    const auto& source = full.pixels();
    auto& target = small.pixels();
    const int area = factor * factor;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            int sums[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                const std::size_t row = (static_cast<std::size_t>(y * factor + dy) * full.width() + x * factor) * 4;
                // The row holds interleaved RGBA, so dx % 4 picks the channel.
                for (int dx = 0; dx < factor * 4; ++dx) sums[dx % 4] += source[row + dx];
            }
            const std::size_t at = (static_cast<std::size_t>(y) * small.width() + x) * 4;
            // Integer division rounds down: a 2 × 2 block summing to 47 gives 11.
            for (int c = 0; c < 4; ++c) target[at + c] = static_cast<std::uint8_t>(sums[c] / area);
        }
    }
    return small;
}

ImageMatch::Result ImageMatch::compare(const Bitmap& reduced, const Bitmap& reference) const {
    Result result;
    result.isSameSize = reduced.width() == reference.width() && reduced.height() == reference.height();
    result.changed = reduced.countDifferentPixels(reference, _channelTolerance);
    // Also rounded down: a share of 0.02 of 64 × 36 pixels allows 46, not 46.08.
    result.allowed = static_cast<int>(_changedShare * reference.width() * reference.height());
    return result;
}

}  // namespace kit
