// The pointer's rules (see pointer.h).
#include "platform/front/pointer.h"

#include <cstdint>

#include "platform/platform.h"

namespace front {

// Scales a window position to the drawing's pixels, then, measured from the picture's corner, to
// client pixels.
bool WindowToClient(int windowX, int windowY, int windowW, int windowH, int outputW, int outputH, const Rect& picture,
                    int& x, int& y) {
    if (windowW <= 0 || windowH <= 0 || picture.w <= 0 || picture.h <= 0) return false;
    // Multiplied in 64 bits before dividing, so a large product does not overflow int and the
    // fraction is lost only at the end.
    const int64_t px = int64_t(windowX) * outputW / windowW;
    const int64_t py = int64_t(windowY) * outputH / windowH;
    // Tested before the division below, which rounds toward zero: at half a client pixel per
    // drawing pixel, one pixel left of the picture would give -1 * 512 / 1024 = 0, a hit.
    if (px < picture.x || py < picture.y) return false;
    const int64_t cx = (px - picture.x) * plat::kClientWidth / picture.w;
    const int64_t cy = (py - picture.y) * plat::kClientHeight / picture.h;
    if (cx >= plat::kClientWidth || cy >= plat::kClientHeight) return false;
    x = int(cx);
    y = int(cy);
    return true;
}

bool OnClient(int x, int y) { return x >= 0 && y >= 0 && x < plat::kClientWidth && y < plat::kClientHeight; }

bool PointerMoves::Moved(int x, int y) {
    if (x == x_ && y == y_) return false;
    x_ = x;
    y_ = y;
    return true;
}

}  // namespace front
