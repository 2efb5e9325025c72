/*
 * Creates one surfaceless EGL context for the process and makes it current on request. The state
 * is kept in a function's static variable; a failed creation is remembered and not tried again,
 * while a failed switch may be retried. Each switch is announced to GlContext, so that textures
 * know whether their context is current.
 */
#include "kit/render/HeadlessGl.h"

#include <cstdint>
#include <cstdlib>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "kit/render/GlContext.h"
#include "kit/util/Log.h"

namespace kit {

namespace {

struct State {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    std::uint64_t generation = 0;
    bool hasFailed = false;
};

State& state() {
    static State s;
    return s;
}

bool create(State& s) {
    // Mesa writes its shader cache from a thread of its own, which LeakSanitizer's exit check trips over. Tests
    // and tools compile a handful of shaders, so the cache buys nothing here.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Without this extension function the display stays EGL_NO_DISPLAY and the check below
    // refuses.
    if (getPlatformDisplay) s.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (s.display == EGL_NO_DISPLAY) {
        Log::line("[GL] no surfaceless EGL display");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(s.display, &major, &minor) || !eglBindAPI(EGL_OPENGL_ES_API)) {
        Log::line("[GL] EGL initialisation failed");
        return false;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(s.display, configAttributes, &config, 1, &count);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // No configuration has to match, as nothing is drawn to an EGL surface; the context is then
    // asked for without one.
    s.context = eglCreateContext(s.display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (s.context == EGL_NO_CONTEXT) {
        Log::line("[GL] no GLES 2 context");
        return false;
    }
    return true;
}

}  // namespace

bool HeadlessGl::makeCurrent() {
    State& s = state();
    if (s.hasFailed) return false;
    if (s.context == EGL_NO_CONTEXT && !create(s)) {
        s.hasFailed = true;
        return false;
    }
    // Both must agree: EGL may still hold this context while another generation was announced, or
    // the other way round.
    if (eglGetCurrentContext() == s.context && GlContext::generation() == s.generation) return true;
    if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context)) {
        Log::line("[GL] eglMakeCurrent failed");
        return false;
    }
    // 0 means not announced yet. Later switches reuse the first number, so textures made earlier
    // in this context stay valid.
    if (s.generation == 0) {
        s.generation = GlContext::contextMade();
    } else {
        GlContext::contextResumed(s.generation);
    }
    return true;
}

}  // namespace kit
