#pragma once

#include "kit/render/FragmentFilter.h"

namespace pelk {

// Pales a sticker's front half-way to white for its folded-over back when it has no back texture. Owned by the
// back face it is set on; its program goes with it.
class StickerBGFilter : public kit::FragmentFilter {
public:
    // Colour channels are raised to at least these, so that the alpha divided out is never 0.
    static constexpr float MIN_COLOR[4] = {0, 0, 0, 0.0001f};
    static constexpr float ADD_COLOR[4] = {0.5f, 0.5f, 0.5f, 0};
    static constexpr float ADD_PERC[4] = {0.5f, 0.5f, 0.5f, 0};

protected:
    void createPrograms() override;
    void activate(int pass, kit::Program& program, const kit::Texture& texture) override;
};

}  // namespace pelk
