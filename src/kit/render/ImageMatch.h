#pragma once

#include "kit/render/Bitmap.h"

namespace kit {

// Whether a picture still looks like a stored reference. Both are compared reduced, each pixel the mean of a block,
// where paper grain and one GL driver's rounding against another's average out while an element that moved, went
// or changed its colour still shows. A plain value holding the two tolerances.
class ImageMatch {
public:
    struct Result {
        // Pixels of the reduced picture where some channel differs by more than the channel tolerance; every pixel
        // when the sizes differ.
        int changed = 0;
        // How many may differ.
        int allowed = 0;
        bool isSameSize = true;
        bool matches() const { return isSameSize && changed <= allowed; }
    };

    // `changedShare` is the share of the reference's pixels that may differ, 0 to 1.
    ImageMatch(int channelTolerance, double changedShare);

    // Each pixel the mean of a `factor` × `factor` block, alpha included; columns and rows left over are dropped.
    static Bitmap reduce(const Bitmap& full, int factor);

    // Compares a picture already reduced with its reference.
    Result compare(const Bitmap& reduced, const Bitmap& reference) const;

    int channelTolerance() const { return _channelTolerance; }
    double changedShare() const { return _changedShare; }

private:
    int _channelTolerance;
    double _changedShare;
};

}  // namespace kit
