#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kit {

// A GLSL ES 1.00 program over the painter's vertex layout. Owned by whoever makes it (the painter, a filter);
// the GL program goes with it.
//
// Vertex inputs: attribute vec2 aPosition, vec2 aTexCoords, vec4 aColour (premultiplied); uniform vec4
// uProjection. The standard vertex shader hands the fragment shader varying vec2 vTexCoords and vec4 vColour;
// textures are bound to uniform sampler2D uTexture.
class Program {
public:
    // The vertex shader every program of the painter shares.
    static const char* standardVertexSource();

    // Compiles and links; a failure is logged and leaves an invalid program that draws nothing.
    Program(std::string_view vertexSource, std::string_view fragmentSource);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool isValid() const;
    unsigned name() const { return _name; }
    // -1 for a uniform the program lacks.
    int uniformLocation(std::string_view uniform);
    void setUniform(std::string_view uniform, float x, float y = 0, float z = 0, float w = 0);
    void release();

    // For the painter, with the program in use: the projection (sent only when it changes) and the sampler,
    // whose locations are looked up once at link.
    void applyProjection(const float projection[4]);
    void applySampler();

private:
    unsigned _name = 0;
    std::uint64_t _generation = 0;
    std::map<std::string, int, std::less<>> _locations;
    int _projectionLocation = -1;
    int _samplerLocation = -1;
    float _projection[4] = {0, 0, 0, 0};
    bool _isProjectionSet = false;
    bool _isSamplerSet = false;
};

}  // namespace kit
