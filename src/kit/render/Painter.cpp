/*
 * Turns a tree of display objects into few GL draw calls. A stack of states carries matrix, blend
 * mode, clip and target down the tree; quads are transformed on the CPU and collected in one
 * vertex list while program, texture, smoothing, blend mode, clip and target stay the same. A
 * change of these, a clear, a custom program or the end of the frame draws what was collected, so
 * the drawing order is kept. The GL settings last made are remembered in _gl to skip repeated
 * calls, and must be forgotten when other code has changed them.
 */
#include "kit/render/Painter.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "kit/display/DisplayObject.h"
#include "kit/display/MeshBatch.h"
#include "kit/display/Quad.h"
#include "kit/display/Stage.h"
#include "kit/render/FragmentFilter.h"
#include "kit/render/GlContext.h"
#include "kit/render/GlTexture.h"
#include "kit/render/Program.h"
#include "kit/render/Texture.h"
#include "kit/util/Log.h"

namespace kit {

namespace {

// Position 2, texture coordinates 2, premultiplied colour 4; addQuadVertices() and the attribute
// pointers in drawBatch() must agree with it.
constexpr int FLOATS_PER_VERTEX = 8;
constexpr std::size_t BYTES_PER_QUAD = 4 * FLOATS_PER_VERTEX * sizeof(float);
// Room for the largest batch, which the index buffer numbers.
constexpr std::size_t VERTEX_BUFFER_BYTES = std::size_t{Painter::MAX_QUADS_PER_BATCH} * BYTES_PER_QUAD;
// Painters can nest: each remembers the one before it and hands the place back when destroyed.
Painter* currentPainter = nullptr;

const char* colourFragmentSource() {
    return "precision mediump float;\n"
           "varying vec4 vColour;\n"
           "void main() { gl_FragColor = vColour; }\n";
}

const char* textureFragmentSource() {
    return "precision mediump float;\n"
           "uniform sampler2D uTexture;\n"
           "varying vec2 vTexCoords;\n"
           "varying vec4 vColour;\n"
           "void main() { gl_FragColor = texture2D(uTexture, vTexCoords) * vColour; }\n";
}

}  // namespace

Painter::Painter() : _generation(GlContext::generation()), _previous(currentPainter) {
    _states.emplace_back();
    currentPainter = this;
    if (!GlContext::isCurrent()) {
        Log::line("[Painter] no GL context: nothing will be drawn");
        return;
    }
    _colourProgram = std::make_unique<Program>(Program::standardVertexSource(), colourFragmentSource());
    _textureProgram = std::make_unique<Program>(Program::standardVertexSource(), textureFragmentSource());
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    std::vector<GLushort> indices;
    indices.reserve(MAX_QUADS_PER_BATCH * 6);
    for (int i = 0; i < MAX_QUADS_PER_BATCH; ++i) {
        // Indices are 16 bits wide, so the batch limit must not exceed 65536 / 4 = 16384 quads.
        const auto base = static_cast<GLushort>(i * 4);
        // Two triangles sharing the edge 1-2, for corners in the order top left, top right, bottom
        // left, bottom right: quad 1 gets 4, 5, 6, 5, 7, 6.
        for (GLushort offset : {0, 1, 2, 1, 3, 2}) indices.push_back(static_cast<GLushort>(base + offset));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    _vertices.reserve(1024 * 4 * FLOATS_PER_VERTEX);
    resetGlState();
}

Painter::~Painter() {
    if (currentPainter == this) {
        currentPainter = _previous;
        // This painter changed GL's bindings behind the other's back.
        if (currentPainter) currentPainter->resetGlState();
    }
    // In another context these names could belong to other buffers, so they are deleted in their
    // own one.
    if (GlContext::generation() == _generation && _generation != 0) {
        if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
        if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    }
}

Painter* Painter::current() { return currentPainter; }

void Painter::beginBackBuffer(const Stage& stage, int windowWidth, int windowHeight) {
    finishBatch();
    _stageWidth = stage.stageWidth() > 0 ? stage.stageWidth() : 1;
    _stageHeight = stage.stageHeight() > 0 ? stage.stageHeight() : 1;
    _viewport = stage.viewport();
    _windowWidth = std::max(1, windowWidth);
    _windowHeight = std::max(1, windowHeight);
    // A fresh single state, so a push left over from the last frame has no effect on this one.
    _states.clear();
    _states.emplace_back();
    // Whatever ran between two frames (the application's own reads, a filter built outside a frame) may have
    // changed GL's bindings.
    resetGlState();
}

// Clears what is remembered, not GL itself, so that the next draw makes its settings again.
void Painter::resetGlState() {
    _gl = GlState{};
    _gl.textureReleases = GlTexture::releases();
}

// With clears false the window keeps its picture and the stage is drawn over it.
void Painter::renderStage(Stage& stage, int windowWidth, int windowHeight, bool clears) {
    beginBackBuffer(stage, windowWidth, windowHeight);
    if (clears) {
        applyTarget(nullptr);
        disableScissor();
        // The whole window, borders around the viewport included.
        setViewport(0, 0, _windowWidth, _windowHeight);
        const std::uint32_t colour = stage.colour();
        glClearColor(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    stage.render(*this, 1.0);
    finishBatch();
}

void Painter::pushState() { _states.push_back(_states.back()); }

void Painter::popState() {
    if (_states.size() <= 1) return;
    // A batch never outlives the state that named its target: whoever set the target may let it go now.
    const Texture* leaving = _states.back().target;
    // If the state below has the same target the batch stays open, so siblings can share a draw
    // call.
    if (_quadCount > 0 && _batchTarget == leaving && _states[_states.size() - 2].target != leaving) finishBatch();
    _states.pop_back();
}

void Painter::prependMatrix(const Matrix& matrix) { _states.back().modelView.prepend(matrix); }

void Painter::setBlendMode(BlendMode mode) {
    // AUTO keeps the mode inherited from the parent.
    if (mode != BlendMode::AUTO) _states.back().blendMode = mode;
}

void Painter::setClipRect(const Rectangle& targetRect) {
    State& s = _states.back();
    // Nested clips can narrow the area but not widen it.
    s.clipRect = s.clipRect ? s.clipRect->intersection(targetRect) : targetRect;
}

// The state holds a bare pointer, so the caller keeps the texture alive until the state is popped.
// The clip is dropped because it was measured in the old target's units.
void Painter::setRenderTarget(const std::shared_ptr<Texture>& target) {
    State& s = _states.back();
    s.target = target.get();
    s.clipRect.reset();
}

double Painter::targetScale() const {
    const State& s = state();
    if (s.target) return s.target->scale();
    return _viewport.width / _stageWidth;
}

void Painter::renderChild(DisplayObject& child, double parentAlpha) {
    if (!child.hasVisibleArea()) return;
    pushState();
    prependMatrix(child.transformationMatrix());
    setBlendMode(child.blendMode());
    // The matrix and blend mode are set by now, because the filter works from the painter's state.
    if (const auto& filter = child.filter()) {
        filter->render(child, *this, parentAlpha);
    } else {
        child.render(*this, parentAlpha);
    }
    popState();
}

void Painter::batchQuad(const Quad& quad, double alpha, const Texture* texture, bool smoothing) {
    if (texture && texture->isDisposed()) return;
    Program* program = texture ? _textureProgram.get() : _colourProgram.get();
    if (!program) return;
    // The key uses the root texture's name, so textures that share one root share a batch; plain
    // colours use 0.
    BatchKey key{program, texture ? texture->base()->name() : 0u, smoothing, state().blendMode};
    startBatch(key, texture ? texture->base().get() : nullptr);
    addQuadVertices(quad.vertices(), alpha, texture, state().modelView);
}

void Painter::batchMesh(const MeshBatch& batch, double alpha) {
    const Texture* texture = batch.texture().get();
    if (texture && texture->isDisposed()) return;
    Program* program = texture ? _textureProgram.get() : _colourProgram.get();
    if (!program) return;
    BatchKey key{program, texture ? texture->base()->name() : 0u, batch.smoothing(), state().blendMode};
    // The batch holds root texture coordinates already.
    for (const auto& vertices : batch.quads()) {
        // Asked for each quad, so a mesh longer than the batch limit is split over several draws.
        startBatch(key, texture ? texture->base().get() : nullptr);
        addQuadVertices(vertices, alpha, nullptr, state().modelView);
    }
}

// Draws at once instead of collecting, since the uniforms set by activate are not part of the
// batch key and could differ at the next call.
void Painter::drawWithProgram(const Quad& quad, double alpha, const Texture& texture, bool smoothing, Program& program,
                              const std::function<void(Program&)>& activate) {
    finishBatch();
    if (!program.isValid() || texture.isDisposed()) return;
    _batchKey = BatchKey{&program, texture.base()->name(), smoothing, state().blendMode};
    _batchTexture = texture.base().get();
    _batchProgram = &program;
    addQuadVertices(quad.vertices(), alpha, &texture, state().modelView);
    _batchClip = state().clipRect;
    _batchTarget = state().target;
    applyTarget(_batchTarget);
    applyScissor(_batchClip, _batchTarget);
    // glUniform calls act on the program in use, so it is bound before activate runs.
    useProgram(program);
    if (activate) activate(program);
    drawBatch(program, _batchTexture, smoothing, _batchKey.blendMode, _batchTarget);
}

void Painter::startBatch(const BatchKey& key, GlTexture* texture) {
    // Target and clip are compared through the state the batch began with.
    const State& s = state();
    // A different value in any of these starts a new batch, as does a full one; an empty list does
    // too, so fields left from an earlier draw are replaced.
    const bool isSameBatch = _quadCount > 0 && key == _batchKey && _quadCount < MAX_QUADS_PER_BATCH &&
                             _batchClip == s.clipRect && _batchTarget == s.target;
    if (isSameBatch) return;
    finishBatch();
    _batchKey = key;
    _batchTexture = texture;
    _batchProgram = const_cast<Program*>(key.program);
    _batchClip = s.clipRect;
    _batchTarget = s.target;
}

// Appends four vertices, already moved into target units, so quads with different matrices fit one
// batch. Without a texture u and v are taken as they are.
void Painter::addQuadVertices(const std::array<Quad::Vertex, 4>& vertices, double alpha, const Texture* texture,
                              const Matrix& m) {
    for (const Quad::Vertex& v : vertices) {
        const Point p = m.transformPoint(v.x, v.y);
        const Point uv = texture ? texture->rootTexCoords(v.u, v.v) : Point{v.u, v.v};
        const double a = v.alpha * alpha;
        _vertices.push_back(static_cast<float>(p.x));
        _vertices.push_back(static_cast<float>(p.y));
        _vertices.push_back(static_cast<float>(uv.x));
        _vertices.push_back(static_cast<float>(uv.y));
        // Colours are premultiplied: 0xFF8000 at alpha 0.5 gives about 0.5, 0.25, 0, 0.5.
        _vertices.push_back(static_cast<float>(((v.colour >> 16) & 0xFF) / 255.0 * a));
        _vertices.push_back(static_cast<float>(((v.colour >> 8) & 0xFF) / 255.0 * a));
        _vertices.push_back(static_cast<float>((v.colour & 0xFF) / 255.0 * a));
        _vertices.push_back(static_cast<float>(a));
    }
    ++_quadCount;
}

void Painter::finishBatch() {
    if (_quadCount == 0 || !_batchProgram) {
        _vertices.clear();
        _quadCount = 0;
        return;
    }
    // The batch's own target and clip are applied, not the current state's, which may have changed
    // since.
    applyTarget(_batchTarget);
    applyScissor(_batchClip, _batchTarget);
    useProgram(*_batchProgram);
    drawBatch(*_batchProgram, _batchTexture, _batchKey.smoothing, _batchKey.blendMode, _batchTarget);
}

void Painter::useProgram(Program& program) {
    if (_gl.program == program.name()) return;
    glUseProgram(program.name());
    _gl.program = program.name();
}

// Expects target, scissor and program to be set by the caller. Uploads the vertex list, draws it
// and empties it.
void Painter::drawBatch(Program& program, GlTexture* texture, bool smoothing, BlendMode blendMode,
                        const Texture* target) {
    float projection[4];
    projectionFor(target, projection);
    program.applyProjection(projection);
    if (texture) {
        // Must come before the comparison, which could otherwise match a reused name and skip the
        // bind.
        forgetReleasedNames();
        if (_gl.texture != texture->name()) {
            if (_gl.texture < 0) glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture->name());
            _gl.texture = texture->name();
        }
        texture->setSmoothing(smoothing);
        program.applySampler();
    }
    applyBlendMode(blendMode);
    const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    if (!_gl.areBuffersBound) {
        // One pair of buffers and one vertex layout for every draw; nothing else binds them.
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // A vertex takes 32 bytes: position at 0, texture coordinates at 8, colour at 16.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
        _gl.areBuffersBound = true;
    }
    // Each batch goes after the last one in a buffer that is replaced only when it is full, so that GL neither
    // allocates for every draw nor waits for a draw still reading what would be overwritten. The index buffer
    // numbers every quad the vertex buffer can hold, so a batch is drawn from its first quad's indices and the
    // vertex layout never changes.
    if (!_hasVertexStorage || _firstFreeQuad + _quadCount > MAX_QUADS_PER_BATCH) {
        // A null pointer asks for new storage; GL keeps the old one until the draws reading it are
        // done.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(VERTEX_BUFFER_BYTES), nullptr, GL_STREAM_DRAW);
        _firstFreeQuad = 0;
        _hasVertexStorage = true;
    }
    // With 10 quads already in the buffer the upload starts at byte 1280 and the indices at byte
    // 120.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(static_cast<std::size_t>(_firstFreeQuad) * BYTES_PER_QUAD),
                    static_cast<GLsizeiptr>(_vertices.size() * sizeof(float)), _vertices.data());
    glDrawElements(GL_TRIANGLES, _quadCount * 6, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(_firstFreeQuad) * 6 * sizeof(GLushort)));
    _firstFreeQuad += _quadCount;
    ++_statistics.drawCalls;
    _statistics.quads += _quadCount;
    _vertices.clear();
    _quadCount = 0;
}

// Fills the whole target, whatever the clip of the state. The colour is premultiplied, so clear(0,
// 0) gives full transparency.
void Painter::clear(std::uint32_t colour, double alpha) {
    // Quads collected earlier must go under the clear, not over it.
    finishBatch();
    applyTarget(state().target);
    disableScissor();
    const float a = static_cast<float>(alpha);
    glClearColor(((colour >> 16) & 0xFF) / 255.0f * a, ((colour >> 8) & 0xFF) / 255.0f * a, (colour & 0xFF) / 255.0f * a,
                 a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Painter::forgetReleasedNames() {
    if (_gl.textureReleases == GlTexture::releases()) return;
    // A deleted texture or framebuffer leaves GL bound to none, and its name may come back with a new one.
    _gl.framebuffer = -1;
    _gl.texture = -1;
    _gl.textureReleases = GlTexture::releases();
}

void Painter::bindFramebuffer(unsigned framebuffer) {
    forgetReleasedNames();
    if (_gl.framebuffer == framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    _gl.framebuffer = framebuffer;
}

void Painter::setViewport(int x, int y, int width, int height) {
    const int wanted[4] = {x, y, width, height};
    if (std::equal(wanted, wanted + 4, _gl.viewport)) return;
    glViewport(x, y, width, height);
    std::copy(wanted, wanted + 4, _gl.viewport);
}

void Painter::disableScissor() {
    if (_gl.isScissored == 0) return;
    glDisable(GL_SCISSOR_TEST);
    _gl.isScissored = 0;
}

void Painter::applyTarget(const Texture* target) {
    if (target && target->base()) {
        GlTexture& base = *target->base();
        bindFramebuffer(base.framebuffer());
        setViewport(0, 0, base.pixelWidth(), base.pixelHeight());
    } else {
        bindFramebuffer(0);
        // GL measures y from the bottom: a viewport at y 20 and 500 high in a window of 600 starts
        // at 80.
        setViewport(static_cast<GLint>(std::lround(_viewport.x)),
                    static_cast<GLint>(std::lround(_windowHeight - _viewport.y - _viewport.height)),
                    static_cast<GLsizei>(std::lround(_viewport.width)),
                    static_cast<GLsizei>(std::lround(_viewport.height)));
    }
}

void Painter::projectionFor(const Texture* target, float out[4]) const {
    if (target && target->base()) {
        const GlTexture& base = *target->base();
        // The root's size is used because the viewport covers the whole of it: 256 pixels at scale
        // 2 are 128 units, and x = 128 maps to 128 × 2 / 128 - 1 = 1.
        const double width = base.pixelWidth() / target->scale();
        const double height = base.pixelHeight() / target->scale();
        out[0] = static_cast<float>(2.0 / width);
        // Not flipped: y = 0 lands on the first row, which is the top row of a texture here.
        out[1] = static_cast<float>(2.0 / height);
        out[2] = -1.0f;
        out[3] = -1.0f;
    } else {
        out[0] = static_cast<float>(2.0 / _stageWidth);
        // Flipped for the window: y = 0 maps to 1, the top edge, and y = stage height to -1.
        out[1] = static_cast<float>(-2.0 / _stageHeight);
        out[2] = -1.0f;
        out[3] = 1.0f;
    }
}

void Painter::applyScissor(const std::optional<Rectangle>& clip, const Texture* target) {
    if (!clip) {
        disableScissor();
        return;
    }
    const Rectangle& r = *clip;
    double left, top, right, bottom;
    if (target && target->base()) {
        const double scale = target->scale();
        left = r.left() * scale;
        right = r.right() * scale;
        top = r.top() * scale;
        bottom = r.bottom() * scale;
    } else {
        const double sx = _viewport.width / _stageWidth;
        const double sy = _viewport.height / _stageHeight;
        // With a viewport at x 100 that is 1600 wide for a stage of 800, a clip at 10 starts at
        // 100 + 10 × 2 = 120.
        left = _viewport.x + r.left() * sx;
        right = _viewport.x + r.right() * sx;
        // GL counts window rows from the bottom.
        top = _windowHeight - (_viewport.y + r.bottom() * sy);
        bottom = _windowHeight - (_viewport.y + r.top() * sy);
    }
    const GLint x = static_cast<GLint>(std::lround(left));
    const GLint y = static_cast<GLint>(std::lround(top));
    // Edges are rounded rather than sizes, so clips that touch leave no gap: 10.4 to 20.6 becomes
    // 10 to 21, 11 wide. A negative size would be a GL error, hence the 0, which lets nothing
    // through.
    const GLsizei w = static_cast<GLsizei>(std::max(0L, std::lround(right) - x));
    const GLsizei h = static_cast<GLsizei>(std::max(0L, std::lround(bottom) - y));
    // The switch and the rectangle are remembered apart, since GL keeps the rectangle while the
    // test is off.
    if (_gl.isScissored != 1) {
        glEnable(GL_SCISSOR_TEST);
        _gl.isScissored = 1;
    }
    const int wanted[4] = {x, y, w, h};
    if (std::equal(wanted, wanted + 4, _gl.scissor)) return;
    glScissor(x, y, w, h);
    std::copy(wanted, wanted + 4, _gl.scissor);
}

void Painter::applyBlendMode(BlendMode mode) {
    if (_gl.blendMode == static_cast<int>(mode)) return;
    // Blending is enabled once and stays on; NONE is done with factors instead.
    if (_gl.blendMode < 0) glEnable(GL_BLEND);
    _gl.blendMode = static_cast<int>(mode);
    switch (mode) {
        case BlendMode::NONE: glBlendFunc(GL_ONE, GL_ZERO); break;
        case BlendMode::ADD: glBlendFunc(GL_ONE, GL_ONE); break;
        // s + d × (1 - s): 0.5 on 0.5 gives 0.75.
        case BlendMode::SCREEN: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR); break;
        // s × d + d × (1 - alpha): opaque pixels multiply, and transparent ones leave the target
        // as it was.
        case BlendMode::MULTIPLY: glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
        case BlendMode::ERASE: glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); break;
        // AUTO reaching this point draws as NORMAL: s + d × (1 - alpha), with no further factor on
        // s as it is premultiplied.
        case BlendMode::AUTO:
        case BlendMode::NORMAL: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    }
}

}  // namespace kit
