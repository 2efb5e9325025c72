/*
 * Wraps a GL texture and its optional framebuffer, tying both to the context generation noted at
 * construction. Methods that touch GL first check that this generation is still current, so names
 * from a lost context are not used in another. Each change of binding is undone before returning,
 * which leaves the caller's bound texture or framebuffer as it was. Creating, uploading and
 * releasing also mark the screen for redrawing.
 */
#include "kit/render/GlTexture.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "kit/display/Redraw.h"
#include "kit/render/GlContext.h"
#include "kit/util/Log.h"

namespace kit {

GlTexture::GlTexture(int pixelWidth, int pixelHeight, const std::uint8_t* premultipliedRgba, bool mipMaps)
    : _pixelWidth(pixelWidth > 0 ? pixelWidth : 1), _pixelHeight(pixelHeight > 0 ? pixelHeight : 1),
      _hasMipMaps(mipMaps), _generation(GlContext::generation()) {
    if (!GlContext::isCurrent()) {
        Log::line("[Texture] no GL context: texture not uploaded");
        return;
    }
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &_name);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // When a size was raised to 1 the caller's buffer may hold no pixel at all, so null is passed
    // and nothing is read from it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _pixelWidth, _pixelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixelWidth > 0 && pixelHeight > 0 ? premultipliedRgba : nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (_hasMipMaps) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    // Needed even for the default look: GL's initial minifying filter expects mipmaps, and a
    // texture without them would be incomplete.
    setSmoothing(true);
    ++_liveCount;
    // New pixels: what shows them is drawn again, however they reach the screen.
    Redraw::mark();
}

GlTexture::~GlTexture() { release(); }

void GlTexture::uploadRows(int firstRow, int rowCount, const std::uint8_t* premultipliedRgba) {
    if (!isContextAlive() || _name == 0 || !premultipliedRgba) return;
    firstRow = std::clamp(firstRow, 0, _pixelHeight);
    // Rows past the bottom are cut off: with a height of 10, 5 rows from row 8 become 2.
    rowCount = std::clamp(rowCount, 0, _pixelHeight - firstRow);
    if (rowCount == 0) return;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, _pixelWidth, rowCount, GL_RGBA, GL_UNSIGNED_BYTE, premultipliedRgba);
    // An upload in strips from the top thus rebuilds the smaller levels once, at its end; until
    // then they show the earlier pixels.
    if (_hasMipMaps && firstRow + rowCount == _pixelHeight) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    Redraw::mark();
}

// Generation 0 means there was no context at construction. Without the first test such a texture
// would count as alive whenever no context is current, since 0 equals 0.
bool GlTexture::isContextAlive() const { return _generation != 0 && GlContext::generation() == _generation; }

unsigned GlTexture::name() const { return isContextAlive() ? _name : 0; }

unsigned GlTexture::framebuffer() {
    if (!isContextAlive() || _name == 0) return 0;
    if (_framebuffer == 0) {
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _name, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::line("[Texture] render target incomplete");
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    return _framebuffer;
}

void GlTexture::setSmoothing(bool smoothing) {
    // `_smoothing` starts at -1, which equals neither 0 nor 1, so the first call always sets the
    // filters and later ones only on a change.
    if (!isContextAlive() || _name == 0 || _smoothing == int(smoothing)) return;
    _smoothing = smoothing;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, _name);
    // The mipmap filters are chosen only when the levels exist.
    const GLint minFilter = smoothing ? (_hasMipMaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                                      : (_hasMipMaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smoothing ? GL_LINEAR : GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

void GlTexture::release() {
    // A second call stops here, so the destructor after an explicit release() counts nothing
    // twice.
    if (_name == 0 && _framebuffer == 0) return;
    if (isContextAlive()) {
        if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
        if (_name) glDeleteTextures(1, &_name);
    }
    // The count drops even when the context is gone, because the GL object went with it. A texture
    // that was never uploaded has no name and was never counted.
    if (_name) --_liveCount;
    ++_releases;
    Redraw::mark();
    _name = 0;
    _framebuffer = 0;
}

}  // namespace kit
