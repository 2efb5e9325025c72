#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/display/BlendMode.h"
#include "kit/display/Matrix.h"
#include "kit/display/Quad.h"
#include "kit/display/Rectangle.h"

namespace kit {

class DisplayObject;
class GlTexture;
class MeshBatch;
class Program;
class Stage;
class Texture;

// Draws the display list: keeps a stack of render states (transform, alpha, blend mode, clip, target) and
// batches consecutive quads that share texture, smoothing, blend mode, program, clip and target into one draw
// call. Counts draw calls and quads for tests and benchmarks.
//
// Ownership: the application (or a test) makes one after its GL context is current and keeps it for the
// context's life; the newest painter is the current one that render textures draw with.
//
// It remembers what GL has bound (target, viewport, scissor, program, texture, blend, buffers) and sets only
// what a draw call changes. The kit's own GL calls outside it put back what they bind; other code that changes
// a binding calls resetGlState(). Every frame starts from a reset.
//
// Every target has y = 0 at its top row: the back buffer is drawn upside down in GL terms so that render
// textures, which are sampled with v = 0 at their first row, come out the right way up.
class Painter {
public:
    struct State {
        Matrix modelView;
        BlendMode blendMode = BlendMode::NORMAL;
        // In target units (stage units for the back buffer, points for a texture).
        std::optional<Rectangle> clipRect;
        // Null for the back buffer. Whoever sets a target keeps it alive until it pops the state; held plainly so
        // that a state, pushed for every child drawn, copies without counting references.
        const Texture* target = nullptr;
    };

    struct Statistics {
        int drawCalls = 0;
        int quads = 0;
    };

    // Quads past this many go to a second draw call.
    static constexpr int MAX_QUADS_PER_BATCH = 16383;

    Painter();
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // The painter render textures draw with; null when none exists.
    static Painter* current();

    // One frame of a stage into the back buffer of a window of this many pixels: clears it (unless asked not
    // to, for a layer drawn over another), draws, flushes.
    void renderStage(Stage& stage, int windowWidth, int windowHeight, bool clears = true);
    // Directs drawing to the back buffer with the stage's size and viewport, starting from a fresh state.
    void beginBackBuffer(const Stage& stage, int windowWidth, int windowHeight);

    const State& state() const { return _states.back(); }
    void pushState();
    void popState();
    // The child's own transform goes first: the result maps child space into the target.
    void prependMatrix(const Matrix& matrix);
    // AUTO keeps the mode the state has.
    void setBlendMode(BlendMode mode);
    // Intersects the clip with the rectangle, given in target units.
    void setClipRect(const Rectangle& targetRect);
    // Null returns to the back buffer. Changes the projection to the target's size.
    void setRenderTarget(const std::shared_ptr<Texture>& target);
    void setModelView(const Matrix& matrix) { _states.back().modelView = matrix; }
    // Pixels per target unit of the current target.
    double targetScale() const;

    // What a container does for each child: skip it when it shows nothing, push the state, apply its transform,
    // blend mode and filter, draw it and pop.
    void renderChild(DisplayObject& child, double parentAlpha);

    // Adds one quad with the current state; null texture draws vertex colours only.
    void batchQuad(const Quad& quad, double alpha, const Texture* texture, bool smoothing);
    // Adds every quad of a batch; the batch's own transform has been applied already.
    void batchMesh(const MeshBatch& batch, double alpha);
    // Draws a quad at once through a custom program; `activate` sets its uniforms after the program is in use.
    void drawWithProgram(const Quad& quad, double alpha, const Texture& texture, bool smoothing, Program& program,
                         const std::function<void(Program&)>& activate);
    // Sends what has been batched to the GPU.
    void finishBatch();
    // Clears the whole current target (ignoring the clip) to a colour and alpha.
    void clear(std::uint32_t colour = 0, double alpha = 0);

    const Statistics& statistics() const { return _statistics; }
    void resetStatistics() { _statistics = {}; }

    // Forgets what the painter knows of GL's bindings; call it after GL calls of your own that change them
    // without putting them back. Every frame begins with it.
    void resetGlState();

private:
    struct BatchKey {
        const Program* program = nullptr;
        unsigned texture = 0;
        bool smoothing = true;
        BlendMode blendMode = BlendMode::NORMAL;
        bool operator==(const BatchKey& other) const = default;
    };

    // What GL has bound, so that a draw call sets only what differs from the last one. -1 (or ~0) is unknown.
    struct GlState {
        std::int64_t framebuffer = -1;
        int viewport[4] = {-1, -1, -1, -1};
        int isScissored = -1;
        int scissor[4] = {-1, -1, -1, -1};
        std::int64_t program = -1;
        std::int64_t texture = -1;
        int blendMode = -1;
        bool areBuffersBound = false;
        std::uint64_t textureReleases = 0;
    };

    // Texture coordinates are mapped through the texture's region unless they are root coordinates already.
    void addQuadVertices(const std::array<Quad::Vertex, 4>& vertices, double alpha, const Texture* texture,
                         const Matrix& matrix);
    void startBatch(const BatchKey& key, GlTexture* texture);
    void applyTarget(const Texture* target);
    void applyBlendMode(BlendMode mode);
    void applyScissor(const std::optional<Rectangle>& clip, const Texture* target);
    void useProgram(Program& program);
    void drawBatch(Program& program, GlTexture* texture, bool smoothing, BlendMode blendMode, const Texture* target);
    void projectionFor(const Texture* target, float out[4]) const;
    void setViewport(int x, int y, int width, int height);
    void disableScissor();
    void bindFramebuffer(unsigned framebuffer);
    void forgetReleasedNames();

    std::vector<State> _states;
    std::unique_ptr<Program> _colourProgram;
    std::unique_ptr<Program> _textureProgram;
    std::vector<float> _vertices;
    int _quadCount = 0;
    BatchKey _batchKey;
    // The clip and target the batch began with.
    std::optional<Rectangle> _batchClip;
    const Texture* _batchTarget = nullptr;
    GlTexture* _batchTexture = nullptr;
    Program* _batchProgram = nullptr;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    // The quad of the vertex buffer where the next batch goes, once the first draw has given it storage.
    int _firstFreeQuad = 0;
    bool _hasVertexStorage = false;
    GlState _gl;
    std::uint64_t _generation = 0;
    // The back buffer's layout.
    double _stageWidth = 1;
    double _stageHeight = 1;
    Rectangle _viewport{0, 0, 1, 1};
    int _windowWidth = 1;
    int _windowHeight = 1;
    Statistics _statistics;
    Painter* _previous = nullptr;
};

}  // namespace kit
