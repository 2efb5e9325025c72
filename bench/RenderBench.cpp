// The frame cost of a 640 × 1136 scene of 2,000 textured quads, drawn into a render target of that size over a
// surfaceless GL context: once with every quad from one atlas, once with four textures interleaved, which
// defeats batching, and an empty scene for the cost of the clear alone. Reports CPU time per frame and the draw
// calls and quads of one frame. Per quad: (one atlas − empty) / 2,000; per draw call: (interleaved − one atlas)
// / the difference in draw calls.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "kit/display/Image.h"
#include "kit/display/Sprite.h"
#include "kit/render/Bitmap.h"
#include "kit/render/HeadlessGl.h"
#include "kit/render/Painter.h"
#include "kit/render/RenderTexture.h"
#include "kit/render/Texture.h"

namespace {

constexpr int QUADS = 2000;

std::shared_ptr<kit::Texture> sheet(std::uint32_t colour) {
    kit::Bitmap bitmap(128, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) bitmap.setPixel(x, y, ((x ^ y) & 8) ? colour : 0xFFFFFFFF);
    }
    return kit::Texture::fromBitmap(bitmap);
}

// Out of line, so that callgrind can count the instructions of frames alone: `--toggle-collect='*drawFrame*'`,
// with LP_NUM_THREADS=0 to keep the driver's rasterising out of them (it runs at glFinish).
[[gnu::noinline]] void drawFrame(kit::RenderTexture& target, kit::DisplayObject& scene) { target.draw(scene); }

void frameCost(benchmark::State& state, int textureCount, int quads = QUADS) {
    if (!kit::HeadlessGl::makeCurrent()) {
        state.SkipWithError("no GL context");
        return;
    }
    auto painter = std::make_unique<kit::Painter>();
    std::vector<std::shared_ptr<kit::Texture>> regions;
    for (int t = 0; t < textureCount; ++t) {
        // One atlas: four regions of one sheet; otherwise one sheet each.
        auto base = textureCount == 1 ? sheet(0xFF3060C0) : sheet(0xFF000000 | (0x40 * (t + 1)) << 8);
        regions.push_back(base);
    }
    std::vector<std::shared_ptr<kit::Texture>> tiles;
    for (int i = 0; i < 4; ++i) {
        const auto& base = regions[textureCount == 1 ? 0 : i];
        tiles.push_back(kit::Texture::fromTexture(base, {static_cast<double>(32 * (i % 2)), static_cast<double>(32 * (i / 2)), 64, 64}));
    }
    auto scene = std::make_shared<kit::Sprite>();
    for (int i = 0; i < quads; ++i) {
        auto image = std::make_shared<kit::Image>(tiles[i % 4]);
        image->setPosition((i * 37) % 600, (i * 53) % 1100);
        image->setRotation(i * 0.01);
        image->setAlpha(0.8);
        scene->addChild(image);
    }
    auto target = kit::RenderTexture::create(640, 1136, false);
    // The first frame has the driver compile its shaders; it is left out.
    target->draw(*scene);
    glFinish();
    for (auto _ : state) {
        painter->resetStatistics();
        drawFrame(*target, *scene);
        glFinish();
    }
    state.counters["drawCalls"] = painter->statistics().drawCalls;
    state.counters["quads"] = painter->statistics().quads;
}

void BM_FrameOneAtlas(benchmark::State& state) { frameCost(state, 1); }
void BM_FrameFourTexturesInterleaved(benchmark::State& state) { frameCost(state, 4); }
void BM_FrameEmpty(benchmark::State& state) { frameCost(state, 1, 0); }

BENCHMARK(BM_FrameOneAtlas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameFourTexturesInterleaved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
