#pragma once

namespace kit {

// An OpenGL ES 2 context with no window (EGL, Mesa's surfaceless platform), for tests and tools that draw only
// into render textures. One per process; it lives until the process ends.
//
// The EGL display is never terminated: Mesa leaks a little memory when it is, and LeakSanitizer would report it.
class HeadlessGl {
public:
    // Makes the context current, creating it on first use; false when the platform offers none.
    static bool makeCurrent();
};

}  // namespace kit
