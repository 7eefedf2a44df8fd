// The sprite rule drawn from a pair of sheets laid out tile by tile.
//
// Play draws every sprite as OR of a rectangle of one sheet then AND of the same rectangle of
// the other (plat::BlitOrThenAnd). The sheets are 1024 pixels wide, so the 32 rows of a sprite
// lie 4 KiB apart in each and a draw reads 64 rows scattered over two large surfaces, which the
// processor's caches hold badly. SpriteTiles keeps a copy of both sheets cut into 32 x 32 tiles,
// each tile's rows one after the other with the OR source's 32 pixels of a row followed by the
// AND source's: a sprite's pixels are then 8 KiB in one piece. A tile is copied from the sheets
// the first time a draw needs it after the sheets last changed (their content ids), so the copy
// always holds what the sheets hold, and the draws below give exactly the pixels of the same
// calls with the sheets themselves; a tile no draw has needed takes no memory.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace plat {

class SpriteTiles {
public:
    static constexpr int kTile = 32;

    // The pair drawn from: `orSource` is ORed, `andSource` ANDed. Both must outlive this.
    SpriteTiles(const Surface& orSource, const Surface& andSource) : or_(orSource), and_(andSource) {}

    const Surface& OrSource() const { return or_; }
    const Surface& AndSource() const { return and_; }

    // True when the tiles can stand for the two sheets now (same size, neither empty); the
    // tiles made before any change of either sheet are dropped here.
    bool Ready();

    // Row `sy` % 32 of the tile holding pixel (sx, sy), from column sx % 32: the OR pixels, with
    // the AND pixel of each 32 places further on. Only after Ready(), for a pixel inside both.
    const uint32_t* At(int sx, int sy) {
        const int tile = (sy / kTile) * columns_ + sx / kTile;
        if (made_[size_t(tile)] != generation_) Make(tile);
        return slots_[size_t(tile)] + size_t(sy % kTile) * (2 * kTile) + size_t(sx % kTile);
    }

    // How many tiles have memory of their own: those some draw has read since the sheets took
    // their size (for the tests and the memory benchmark).
    int TilesHeld() const { return held_; }

private:
    static constexpr size_t kTileWords = 2 * kTile * kTile;  // a tile's OR and AND pixels
    static constexpr int kTilesPerBlock = 64;                // 512 KiB of tiles at a time

    void Make(int tile);

    const Surface& or_;
    const Surface& and_;
    int width_ = 0, height_ = 0, columns_ = 0;
    const uint32_t* orPixels_ = nullptr;
    const uint32_t* andPixels_ = nullptr;
    uint64_t orId_ = 0, andId_ = 0;
    uint64_t generation_ = 1;
    // A tile is given its place the first time a draw reads it, from blocks taken as they fill:
    // play draws from a part of the sheets only (the title and the bonus game from none of it),
    // so the copy holds those tiles, not two whole sheets.
    std::vector<std::unique_ptr<uint32_t[]>> blocks_;
    int held_ = 0;                   // tiles given a place so far
    std::vector<uint32_t*> slots_;   // per tile: its place, null until it has one
    std::vector<uint64_t> made_;     // per tile: the generation it was made in (0: never)
};

// BlitOrThenAnd(dst, x, y, w, h, tiles.OrSource(), tiles.AndSource(), sx, sy), the same pixels
// and the same notes, with the sources read from the tiles. Falls back on that call where the
// tiles cannot stand for the sources or dst is one of them.
void BlitOrThenAnd(Surface& dst, int x, int y, int w, int h, SpriteTiles& tiles, int sx, int sy);

// BlitOverOrThenAnd(dst, x, y, w, h, base, tiles.OrSource(), tiles.AndSource(), sx, sy), the
// same way.
void BlitOverOrThenAnd(Surface& dst, int x, int y, int w, int h, const Surface& base, SpriteTiles& tiles, int sx,
                       int sy);

// ComposeOver(dst, copy, x, y, w, h, base, tiles.OrSource(), tiles.AndSource(), parts, count),
// the same way.
bool ComposeOver(Surface& dst, Surface& copy, int x, int y, int w, int h, const Surface& base, SpriteTiles& tiles,
                 const SpritePart* parts, int count);

}  // namespace plat
