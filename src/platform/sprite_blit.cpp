// The sheets tile by tile (see sprite_blit.h). The draws themselves are in surface.cpp, beside
// the draws from the sheets they stand for, and clip and note exactly as those do.
#include "platform/sprite_blit.h"

#include <algorithm>
#include <cstring>

namespace plat {

bool SpriteTiles::Ready() {
    if (or_.Empty() || and_.Empty() || or_.width != and_.width || or_.height != and_.height) return false;
    if (or_.width != width_ || or_.height != height_) {
        width_ = or_.width;
        height_ = or_.height;
        // Rounded up so a partial last column gets its tile: a width of 1000 gives 1031 / 32 = 32
        // columns, the last 8 pixels wide.
        columns_ = (width_ + kTile - 1) / kTile;
        const size_t count = size_t(columns_) * size_t((height_ + kTile - 1) / kTile);
        // This frees the memory slots_ points into, so slots_ and held_ have to be reset with it.
        blocks_.clear();
        held_ = 0;
        slots_.assign(count, nullptr);
        made_.assign(count, 0);
        ++generation_;
    }
    if (or_.pixels.data() != orPixels_ || and_.pixels.data() != andPixels_ || or_.contentId != orId_ ||
        and_.contentId != andId_) {
        orPixels_ = or_.pixels.data();
        andPixels_ = and_.pixels.data();
        orId_ = or_.contentId;
        andId_ = and_.contentId;
        // Makes every made_ entry stale at once; At() then recopies a tile into the place it
        // already has.
        ++generation_;
    }
    return true;
}

void SpriteTiles::Make(int tile) {
    const int tx = tile % columns_, ty = tile / columns_;
    const int x0 = tx * kTile, y0 = ty * kTile;
    const int w = std::min(kTile, width_ - x0), h = std::min(kTile, height_ - y0);
    uint32_t*& out = slots_[size_t(tile)];
    if (!out) {
        // Growing blocks_ moves only the owning pointers, not the arrays, so addresses kept in
        // slots_ stay valid.
        if (held_ % kTilesPerBlock == 0) blocks_.emplace_back(new uint32_t[kTilesPerBlock * kTileWords]);
        out = blocks_.back().get() + size_t(held_ % kTilesPerBlock) * kTileWords;
        ++held_;
    }
    // A tile cut off by the sheet's edge is filled only for w x h pixels; the rest is left unset,
    // so At() must stay inside the sheets.
    for (int r = 0; r < h; ++r) {
        std::memcpy(out + size_t(r) * (2 * kTile), or_.Row(y0 + r) + x0, size_t(w) * sizeof(uint32_t));
        std::memcpy(out + size_t(r) * (2 * kTile) + kTile, and_.Row(y0 + r) + x0, size_t(w) * sizeof(uint32_t));
    }
    made_[size_t(tile)] = generation_;
}

}  // namespace plat
