/*
 * Turns two shader sources into a linked GL program and answers the painter's per-draw calls on
 * it. The constructor compiles both stages, fixes the attribute slots, links, and looks up the
 * projection and sampler uniforms. A failure at any step leaves the name at 0, which isValid
 * reports. The context generation recorded at construction guards later use, since a GL name means
 * nothing in another context. Uniform values belong to the GL program and outlast a switch to
 * another one, so the caches here stay true between draws.
 */
#include "kit/render/Program.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <string>

#include "kit/render/GlContext.h"
#include "kit/util/Log.h"

namespace kit {

namespace {

GLuint compile(GLenum type, std::string_view source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.data();
    const GLint length = static_cast<GLint>(source.size());
    // The length is passed because a string_view need not end in a null character.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetShaderInfoLog(shader, sizeof message - 1, nullptr, message);
        Log::line(std::string("[Program] shader does not compile: ") + message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const char* Program::standardVertexSource() {
    // The projection packs a scale in xy and an offset in zw: with 0.01 and -1 for x, position 150
    // lands at 150 * 0.01 - 1 = 0.5 in clip space.
    return "attribute vec2 aPosition;\n"
           "attribute vec2 aTexCoords;\n"
           "attribute vec4 aColour;\n"
           "uniform vec4 uProjection;\n"
           "varying vec2 vTexCoords;\n"
           "varying vec4 vColour;\n"
           "void main() {\n"
           "  gl_Position = vec4(aPosition * uProjection.xy + uProjection.zw, 0.0, 1.0);\n"
           "  vTexCoords = aTexCoords;\n"
           "  vColour = aColour;\n"
           "}\n";
}

Program::Program(std::string_view vertexSource, std::string_view fragmentSource)
    : _generation(GlContext::generation()) {
    if (!GlContext::isCurrent()) {
        Log::line("[Program] no GL context");
        return;
    }
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this check, so errors in both reach the log; the one that
    // succeeded is deleted here.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return;
    }
    _name = glCreateProgram();
    glAttachShader(_name, vertex);
    glAttachShader(_name, fragment);
    // Attribute slots take effect only at link time, so they must be bound before glLinkProgram.
    glBindAttribLocation(_name, 0, "aPosition");
    glBindAttribLocation(_name, 1, "aTexCoords");
    glBindAttribLocation(_name, 2, "aColour");
    glLinkProgram(_name);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(_name, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[1024] = {};
        glGetProgramInfoLog(_name, sizeof message - 1, nullptr, message);
        Log::line(std::string("[Program] program does not link: ") + message);
        glDeleteProgram(_name);
        _name = 0;
        return;
    }
    _projectionLocation = glGetUniformLocation(_name, "uProjection");
    _samplerLocation = glGetUniformLocation(_name, "uTexture");
}

Program::~Program() { release(); }

bool Program::isValid() const { return _name != 0 && GlContext::generation() == _generation; }

// Misses are cached as -1 too, so GL is asked once per name; an invalid program returns early and
// caches nothing.
int Program::uniformLocation(std::string_view uniform) {
    if (!isValid()) return -1;
    auto found = _locations.find(uniform);
    if (found != _locations.end()) return found->second;
    const int location = glGetUniformLocation(_name, std::string(uniform).c_str());
    _locations.emplace(std::string(uniform), location);
    return location;
}

// glUniform4f writes to the program in use, so this one must be current when it is called.
void Program::setUniform(std::string_view uniform, float x, float y, float z, float w) {
    const int location = uniformLocation(uniform);
    if (location >= 0) glUniform4f(location, x, y, z, w);
}

void Program::applyProjection(const float projection[4]) {
    if (_isProjectionSet && std::equal(projection, projection + 4, _projection)) return;
    std::copy(projection, projection + 4, _projection);
    _isProjectionSet = true;
    if (_projectionLocation >= 0) glUniform4f(_projectionLocation, projection[0], projection[1], projection[2], projection[3]);
}

void Program::applySampler() {
    if (_isSamplerSet) return;
    _isSamplerSet = true;
    if (_samplerLocation >= 0) glUniform1i(_samplerLocation, 0);
}

// After a change of context the old number could belong to another program, so it is dropped
// without a GL delete. Zeroing it makes a second call do nothing.
void Program::release() {
    if (_name && GlContext::generation() == _generation) glDeleteProgram(_name);
    _name = 0;
}

}  // namespace kit
