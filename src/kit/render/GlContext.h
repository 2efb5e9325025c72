#pragma once

#include <cstdint>

namespace kit {

// Tracks which GL context is current, so that GL objects made in one context are never deleted in another
// (or after it is gone). Whoever makes a context current announces it here.
class GlContext {
public:
    // A number that changes whenever a context is made or lost; 0 while there is none.
    static std::uint64_t generation() { return _generation; }
    static bool isCurrent() { return _generation != 0; }
    // A new context became current; returns its generation.
    static std::uint64_t contextMade();
    // An existing context became current again.
    static void contextResumed(std::uint64_t generation) { _generation = generation; }
    static void contextLost() { _generation = 0; }

private:
    static inline std::uint64_t _generation = 0;
    static inline std::uint64_t _counter = 0;
};

}  // namespace kit
