#pragma once

#include <memory>

#include "kit/display/Rectangle.h"

namespace kit {

class DisplayObject;
class Painter;
class Program;
class Quad;
class Texture;

// A one-pass custom fragment program over an object. An image is drawn straight through the program, its own
// quad (rewritten or not) sampling its own texture, with no render target. Anything else is first drawn into a
// texture of its bounds, which is then drawn in its place through the program. Owned by the object it is set on
// (shared, so one filter may serve several objects); its program and texture go with dispose() or its
// destruction.
//
// Subclasses build their program in createPrograms() (called once, before the first draw, with the GL
// context current) and set its uniforms in activate(). The fragment shader gets uniform sampler2D uTexture
// (premultiplied colour), varying vec2 vTexCoords and varying vec4 vColour: an image's tint times its alpha,
// or white for the drawn-ahead texture, whose pixels already carry the alpha.
class FragmentFilter {
public:
    FragmentFilter();
    virtual ~FragmentFilter();
    FragmentFilter(const FragmentFilter&) = delete;
    FragmentFilter& operator=(const FragmentFilter&) = delete;

    // Draws the object through the filter with the painter's current state (which holds the object's transform).
    void render(DisplayObject& object, Painter& painter, double parentAlpha);
    virtual void dispose();

protected:
    virtual void createPrograms() = 0;
    // Called with the program in use, before the draw.
    virtual void activate(int pass, Program& program, const Texture& texture) = 0;
    // Builds a program of the standard vertex shader and the fragment source.
    static std::unique_ptr<Program> assembleProgram(const char* fragmentSource);
    void setProgram(std::unique_ptr<Program> program);
    Program* program() const { return _program.get(); }

private:
    std::unique_ptr<Program> _program;
    std::shared_ptr<Texture> _cache;
    std::unique_ptr<Quad> _quad;
    bool _hasPrograms = false;
};

}  // namespace kit
