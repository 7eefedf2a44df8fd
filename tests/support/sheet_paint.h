// Helpers of the drawing tests: a sprite painted as one opaque colour in both play sheets, so a
// pixel of the window says which picture was drawn there.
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

}  // namespace testing_support
