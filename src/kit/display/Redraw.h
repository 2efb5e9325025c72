#pragma once

namespace kit {

// Whether the next frame may look different from the last one drawn. Everything that changes what a frame would
// draw marks it: a display object's property, a child added, removed or reordered, a texture's pixels, a stage's
// size or viewport; the application draws and presents a frame only while it is marked, and clears it after the
// draw (so what the draw itself changes, a cached picture or a text's glyphs, does not ask for another).
// One flag for the program, on the game thread: a change to an object off the stage marks it too, which costs at
// most one frame drawn for nothing.
class Redraw {
public:
    static void mark() { _isMarked = true; }
    static bool isMarked() { return _isMarked; }
    static void clear() { _isMarked = false; }

private:
    static inline bool _isMarked = true;
};

}  // namespace kit
