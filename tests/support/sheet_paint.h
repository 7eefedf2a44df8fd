// Helpers of the drawing tests: a sprite painted as one opaque colour in both play sheets, so a
// pixel of the window says which picture was drawn there, and surfaces of all-different pixels.
#pragma once

#include <cstdint>

#include "media/pictures.h"
#include "platform/platform.h"

namespace testing_support {

// An opaque w x h rectangle at (sx, sy) of both sheets: the sprite shows in `colour`.
inline void PaintSprite(int sx, int sy, int w, int h, uint32_t colour) {
    plat::Fill(BlackSheet, sx, sy, w, h, colour);
    plat::Fill(WhiteSheet, sx, sy, w, h, colour);
}

inline uint32_t WindowAt(int x, int y) { return plat::Window().At(x, y); }

// A w x h surface whose every pixel differs, so a pixel read from or written to the wrong place
// shows; `seed` makes another one.
inline plat::Surface Pattern(int w, int h, uint32_t seed) {
    plat::Surface s(w, h);
    uint32_t v = seed;
    for (uint32_t& p : s.pixels) {
        v = v * 1664525u + 1013904223u;
        p = v >> 8;
    }
    return s;
}

}  // namespace testing_support
