// Floor drawing primitives (see floor.h). Every actor of play draws and erases itself through
// these on each tick, straight into the window when its cell holds nothing else, or through a
// rebuild of the cell in ComposeSurface when it does.
#include "counter/floor.h"

#include <algorithm>
#include <memory>

#include "counter/cockroach.h"
#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/customer_drawing.h"
#include "customers/customer_slots.h"
#include "customers/guest.h"
#include "media/pictures.h"

namespace {

// The sheet row of the dish picture (row 1, column 0).
constexpr int DishSheetX = 0, DishSheetY = 32;

// The status strip starts here; the dish is cut at its top and never drawn on it.
constexpr int StatusStripTop = 256;

// Customers in these states show a balloon at their seat's balloon cell.
bool ShowsSeatBalloon(int state) {
    return state == Ordering || state == Refusing || state == GivingUp || state == Overtaken || state == Provoked;
}

// The 64 x 32 balloon whose top-left cell is (bc, br) touches the cell at (x, y).
bool BalloonTouches(int bc, int br, int x, int y) {
    return 32 * (bc - 1) <= x && x <= 32 * bc + 63 && 32 * (br - 1) <= y && y <= 32 * br + 31;
}

// The guest's 64 x 64 announcement picture stands one row above the balloon cell; the test is
// wider and taller to match it.
bool GuestPictureTouches(int bc, int br, int x, int y) {
    return 32 * (bc - 1) <= x && x <= 32 * bc + 95 && 32 * (br - 3) <= y && y <= 32 * br + 31;
}

bool GuestSeatValid() { return SpecialGuest.guestSeat >= 0 && SpecialGuest.guestSeat < CustomerSlots; }

// A balloon at (bx, by): the outline for `side`, then the picture, both 64 x 32 from sheet row
// `sheetY` (64 for orders, 96 for reactions).
void DrawBalloonAt(plat::Surface& dest, int bx, int by, int side, int picture, int sheetY) {
    MaskedBlit(dest, bx, by, 64, 32, 64 * side, sheetY);
    MaskedBlit(dest, bx, by, 64, 32, 64 * (picture + 2), sheetY);
}

// The reaction picture a seated customer shows in each unhappy state.
int ReactionPicture(int state) {
    switch (state) {
    case Refusing: return 0;
    case GivingUp: return 1;
    case Overtaken: return 2;
    case Provoked: return 3;
    default: return -1;
    }
}

// The rectangle being composed in ComposeSurface, while ComposeDepth > 0: the outermost
// composition's, since only it is copied out (a composition inside another is copied onto
// ComposeSurface itself, where nothing moves).
int ComposeDepth = 0;
int ClipX = 0, ClipY = 0, ClipW = 0, ClipH = 0;

// ---- Redraws that give the pixels already there ----------------------------------------------
//
// Seated customers are redrawn where they sit on every tick, the wall ornament too, and most
// ticks with the frame they already show. Such a redraw is left out when it is certain to give
// exactly the pixels it would write: the same sprite draws over the same background at the same
// rectangle of the window as the last time anything drew there, the background and both sheets
// still holding what they held then (their content ids), and nothing written since on the
// window in that rectangle (plat::WindowWrittenSince). A cell rebuild also writes ComposeSurface,
// the cell and, deferred or not, the whole of every sprite in it; running the same rebuild again
// over what it left changes nothing there (a copy of the background, then sprite rules, each of
// which per bit sets it, clears it or leaves it: the second run ends every bit as the first did),
// so it is left out only when nothing has written ComposeSurface where it draws since
// (ComposeWrittenSince).

// One sprite rule onto ComposeSurface, at (x, y), w x h from (sx, sy) of the sheets. Without
// initial values on purpose: a list's places past its count are never read, and every redraw
// in play makes a list, so they are neither cleared nor copied.
struct SpriteDraw {
    int x, y, w, h, sx, sy;
    bool operator==(const SpriteDraw&) const = default;
};

// The sprite draws of one cell rebuild, in order. A rebuild that does anything else (a throw
// pose composes a second rectangle) or more draws than fit is not `complete` and never left out.
struct DrawList {
    static constexpr int kMax = 12;
    int count = 0;
    bool complete = true;
    SpriteDraw draws[kMax];
    DrawList() = default;
    DrawList(const DrawList& o) { *this = o; }
    DrawList& operator=(const DrawList& o) {
        count = o.count;
        complete = o.complete;
        std::copy_n(o.draws, count, draws);
        return *this;
    }
    void Add(const SpriteDraw& d) {
        if (count < kMax) draws[count++] = d;
        else complete = false;
    }
    bool operator==(const DrawList& o) const {
        if (count != o.count || complete != o.complete) return false;
        for (int i = 0; i < count; ++i)
            if (!(draws[i] == o.draws[i])) return false;
        return true;
    }
};

// What was last drawn at one rectangle of the window through this file.
// A 32 x 32 picture made at a rectangle of the window: the background there with the draws of
// `list` over it, each cut to the rectangle. While the background and both sheets still carry
// the same content ids, the same list makes the same pixels: an animation that goes back and
// forth between two frames (a customer eating, one waiting) copies them from here.
struct CellPicture {
    bool valid = false;
    int x = 0, y = 0;
    DrawList list;
    uint64_t background = 0, white = 0, black = 0;
    plat::Surface pixels{32, 32};
};

struct LastDrawn {
    bool valid = false;
    bool rebuilt = false;  // a cell rebuild in ComposeSurface; else one sprite straight onto the window
    int x = 0, y = 0, w = 0, h = 0;
    DrawList list;
    uint64_t windowSerial = 0, composeSerial = 0;
    uint64_t background = 0, white = 0, black = 0;
    // The last two different pictures made here (made on first use), the older one replaced next.
    std::unique_ptr<CellPicture[]> pictures;
    int older = 0;
};

// One place per rectangle, chosen by a hash of its top-left corner; a rectangle whose place is
// taken by another one takes it over.
LastDrawn LastDrawnAt[1024];
LastDrawn& LastDrawnFor(int x, int y) {
    const uint32_t hash = uint32_t(x) * 0x9E3779B1u + uint32_t(y) * 0x85EBCA77u;
    return LastDrawnAt[hash >> 22];
}

bool StillShows(const LastDrawn& m, bool rebuilt, int x, int y, int w, int h, const DrawList& list) {
    if (!m.valid || !list.complete || m.rebuilt != rebuilt || m.x != x || m.y != y || m.w != w || m.h != h) return false;
    if (m.background != BackgroundSurface.contentId || m.white != WhiteSheet.contentId ||
        m.black != BlackSheet.contentId)
        return false;
    if (!(m.list == list) || plat::WindowWrittenSince(m.windowSerial, x, y, w, h)) return false;
    if (rebuilt) {
        if (ComposeWrittenSince(m.composeSerial, x, y, w, h)) return false;
        for (int i = 0; i < list.count; ++i) {
            const SpriteDraw& d = list.draws[i];
            if (ComposeWrittenSince(m.composeSerial, d.x, d.y, d.w, d.h)) return false;
        }
    }
    return true;
}

// Called right after the drawing that `list` describes has been made.
void Remember(LastDrawn& m, bool rebuilt, int x, int y, int w, int h, const DrawList& list) {
    m.valid = list.complete;
    m.rebuilt = rebuilt;
    m.x = x, m.y = y, m.w = w, m.h = h;
    m.list = list;
    m.windowSerial = plat::WindowWriteSerial();
    m.composeSerial = ComposeWriteSerial();
    m.background = BackgroundSurface.contentId;
    m.white = WhiteSheet.contentId;
    m.black = BlackSheet.contentId;
}

// The picture kept at `m` for the 32 x 32 rectangle at (x, y) drawn by `list`, if there is one.
const CellPicture* KeptPicture(const LastDrawn& m, int x, int y, const DrawList& list) {
    if (!m.pictures || !list.complete) return nullptr;
    for (int i = 0; i < 2; ++i) {
        const CellPicture& p = m.pictures[i];
        if (p.valid && p.x == x && p.y == y && p.background == BackgroundSurface.contentId &&
            p.white == WhiteSheet.contentId && p.black == BlackSheet.contentId && p.list == list)
            return &p;
    }
    return nullptr;
}

// Whether two lists draw their sprites at the same places, whatever frames they show.
bool SamePlaces(const DrawList& a, const DrawList& b) {
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count; ++i) {
        const SpriteDraw& p = a.draws[i];
        const SpriteDraw& q = b.draws[i];
        if (p.x != q.x || p.y != q.y || p.w != q.w || p.h != q.h) return false;
    }
    return true;
}

// Keeps the window's 32 x 32 rectangle at (x, y), just drawn by `list`, as a picture of `m`,
// when `m` (not yet told of this drawing) last saw the same rectangle drawn with the same
// sprites at the same places: a picture is worth keeping where things stand and change their
// frames, and only there does the same list come again. Where something moves (a walker, the
// player, the cockroach) each list is drawn once, and a kept picture would only cost a copy
// into memory that nothing reads again.
void KeepPicture(LastDrawn& m, int x, int y, const DrawList& list) {
    if (!list.complete || !m.valid || m.x != x || m.y != y || m.w != 32 || m.h != 32 || !SamePlaces(m.list, list))
        return;
    if (!m.pictures) m.pictures = std::make_unique<CellPicture[]>(2);
    CellPicture& p = m.pictures[m.older];
    m.older = 1 - m.older;
    plat::Blit(p.pixels, 0, 0, 32, 32, plat::Window(), x, y, plat::Rop::Copy);
    p.valid = true;
    p.x = x, p.y = y;
    p.list = list;
    p.background = BackgroundSurface.contentId;
    p.white = WhiteSheet.contentId;
    p.black = BlackSheet.contentId;
}

// While a rebuild's drawing is being listed (Listing), sprite draws onto ComposeSurface are
// only added to Listed, and nothing is drawn.
bool Listing = false;
DrawList* Listed = nullptr;

// The sprite rule onto ComposeSurface. Inside a composition only the part within the rectangle
// being composed is drawn now; the rest of the sprite is handed to DeferComposeDraw (see
// pictures.h), which draws it when anything may look beyond the rectangle.
void MaskedBlitOntoCompose(int x, int y, int w, int h, int sx, int sy) {
    if (w <= 0 || h <= 0) return;
    if (Listing) {
        Listed->Add({x, y, w, h, sx, sy});
        return;
    }
    const uint64_t before = ComposeSurface.contentId;
    if (ComposeDepth == 0) {
        if (ComposeDrawsDeferredIn(x, y, w, h)) WriteBackComposeSurface();
        const uint64_t drawnOver = ComposeSurface.contentId;
        plat::BlitOrThenAnd(ComposeSurface, x, y, w, h, SheetTiles(), sx, sy);
        NoteComposeWritten(drawnOver, x, y, w, h);
        return;
    }
    const int left = std::max(x, ClipX), right = std::min(x + w, ClipX + ClipW);
    const int top = std::max(y, ClipY), bottom = std::min(y + h, ClipY + ClipH);
    if (left >= right || top >= bottom) {
        DeferComposeDraw(x, y, w, h, sx, sy);
        NoteComposeWritten(before, x, y, w, h);
        return;
    }
    plat::BlitOrThenAnd(ComposeSurface, left, top, right - left, bottom - top, SheetTiles(), sx + (left - x),
                        sy + (top - y));
    NoteComposeWritten(before, x, y, w, h);
    auto part = [&](int px, int py, int pw, int ph) { DeferComposeDraw(px, py, pw, ph, sx + (px - x), sy + (py - y)); };
    part(x, y, w, top - y);
    part(x, bottom, w, y + h - bottom);
    part(x, top, left - x, bottom - top);
    part(right, top, x + w - right, bottom - top);
}

// Steps 2 to 4 of the rebuild: player, customers, guest, all onto ComposeSurface.
void ComposeActors(int x, int y) {
    if (Touches(PlayerState.x, PlayerState.y, x, y)) {
        DrawPlayerSprite(ComposeSurface, PlayerState.x, PlayerState.y);
    }
    for (int i = 0; i < seatCount && i < CustomerSlots; ++i) {
        const CustomerSlotRecord& c = CustomerSlot[i];
        if (c.state != Empty && Touches(c.x, c.y, x, y)) DrawCustomerSprite(ComposeSurface, i, c.x, c.y);
    }
    if (Touches(SpecialGuest.guestX, SpecialGuest.guestY, x, y)) {
        DrawGuestSprite(ComposeSurface, SpecialGuest.guestX, SpecialGuest.guestY);
    }
}

}  // namespace

void BeginComposing(int x, int y, int w, int h) {
    if (Listing) {
        Listed->complete = false;
        return;
    }
    CopyBlock(ComposeSurface, x, y, w, h, BackgroundSurface, x, y);
    if (ComposeDepth++ == 0) {
        ClipX = x;
        ClipY = y;
        ClipW = w;
        ClipH = h;
    }
}

void EndComposing(plat::Surface& dest, int x, int y, int w, int h) {
    if (Listing) return;
    if (ComposeDepth > 0) --ComposeDepth;
    CopyBlock(dest, x, y, w, h, ComposeSurface, x, y);
}

void MaskedBlit(plat::Surface& dest, int x, int y, int w, int h, int sx, int sy) {
    if (&dest == &ComposeSurface) {
        MaskedBlitOntoCompose(x, y, w, h, sx, sy);
        return;
    }
    plat::BlitOrThenAnd(dest, x, y, w, h, SheetTiles(), sx, sy);
}

void RestoreFromBackground(plat::Surface& dest, int x, int y, int w, int h) {
    CopyBlock(dest, x, y, w, h, BackgroundSurface, x, y);
}

void RestoreAndMaskedBlit(plat::Surface& dest, int x, int y, int w, int h, int sx, int sy) {
    if (&dest == &ComposeSurface) {
        RestoreFromBackground(dest, x, y, w, h);
        MaskedBlit(dest, x, y, w, h, sx, sy);
        return;
    }
    if (&dest != &plat::Window()) {
        plat::BlitOverOrThenAnd(dest, x, y, w, h, BackgroundSurface, SheetTiles(), sx, sy);
        return;
    }
    DrawList list;
    list.Add({x, y, w, h, sx, sy});
    LastDrawn& last = LastDrawnFor(x, y);
    if (StillShows(last, false, x, y, w, h, list)) return;
    const bool cell = w == 32 && h == 32 && x >= 0 && y >= 0 && x + w <= dest.width && y + h <= dest.height;
    if (const CellPicture* p = cell ? KeptPicture(last, x, y, list) : nullptr) {
        plat::Blit(dest, x, y, w, h, p->pixels, 0, 0, plat::Rop::Copy);
    } else {
        plat::BlitOverOrThenAnd(dest, x, y, w, h, BackgroundSurface, SheetTiles(), sx, sy);
        if (cell) KeepPicture(last, x, y, list);
    }
    Remember(last, false, x, y, w, h, list);
}

bool Touches(int sx, int sy, int x, int y) { return sx - 32 <= x && x <= sx + 31 && sy - 32 <= y && y <= sy + 31; }

int FindOverlappingCustomer(int x, int y) {
    for (int i = 0; i < seatCount && i < CustomerSlots; ++i) {
        const CustomerSlotRecord& c = CustomerSlot[i];
        if (c.state != Empty && Touches(c.x, c.y, x, y)) return i;
    }
    return seatCount;
}

bool BalloonOverlaps(int x, int y) {
    for (int i = 0; i < seatCount && i < CustomerSlots; ++i) {
        if (!ShowsSeatBalloon(CustomerSlot[i].state)) continue;
        if (BalloonTouches(BalloonCell[i].column, BalloonCell[i].row, x, y)) return true;
    }
    return false;
}

bool GuestOverlaps(int x, int y) {
    if (!GuestSeatValid()) return false;
    const BalloonCellRecord& b = BalloonCell[SpecialGuest.guestSeat];
    switch (SpecialGuest.guestState) {
    case GuestOrdering:
    case GuestRefusing: return BalloonTouches(b.column, b.row, x, y);
    case GuestSittingDown: return GuestPictureTouches(b.column, b.row, x, y);
    default: return false;
    }
}

bool CellCrowded(int x, int y) {
    return FindOverlappingCustomer(x, y) < seatCount || BalloonOverlaps(x, y) || GuestOverlaps(x, y) ||
           Touches(SpecialGuest.guestX, SpecialGuest.guestY, x, y);
}

void DrawSeatBalloons(plat::Surface& dest, int x, int y) {
    for (int i = 0; i < seatCount && i < CustomerSlots; ++i) {
        const CustomerSlotRecord& c = CustomerSlot[i];
        if (!ShowsSeatBalloon(c.state)) continue;
        const BalloonCellRecord& b = BalloonCell[i];
        if (!BalloonTouches(b.column, b.row, x, y)) continue;
        if (c.state == Ordering) {
            DrawBalloonAt(dest, 32 * b.column, 32 * b.row, b.side, c.order, 64);
        } else {
            DrawBalloonAt(dest, 32 * b.column, 32 * b.row, b.side, ReactionPicture(c.state), 96);
        }
    }
}

void DrawGuestBalloon(plat::Surface& dest, int x, int y) {
    if (!GuestSeatValid()) return;
    const SpecialGuestRecord& g = SpecialGuest;
    const BalloonCellRecord& b = BalloonCell[g.guestSeat];
    if (g.guestState == GuestRefusing && BalloonTouches(b.column, b.row, x, y)) {
        DrawBalloonAt(dest, 32 * b.column, 32 * b.row, b.side, 0, 96);
    } else if (g.guestState == GuestOrdering && BalloonTouches(b.column, b.row, x, y)) {
        // The order shown is the one given last; ordersTaken is at least 1 once a balloon is up.
        const int taken = g.ordersTaken;
        if (taken >= 1 && taken <= 100) DrawBalloonAt(dest, 32 * b.column, 32 * b.row, b.side, g.guestOrders[taken - 1], 64);
    } else if (g.guestState == GuestSittingDown && GuestPictureTouches(b.column, b.row, x, y)) {
        DrawGuestPicture(dest);
    }
}

namespace {

// Steps 2 to 6 of a cell rebuild: everything drawn onto ComposeSurface over the background.
void ComposeCell(int x, int y, bool pests) {
    ComposeActors(x, y);
    if (pests) {
        for (const SprayCloudRecord& s : SprayCloud) {
            if (s.active != 0 && Touches(s.x, s.y, x, y)) DrawSpraySprite(ComposeSurface, s.x, s.y);
        }
        if (Cockroach.state != 0 && Touches(Cockroach.x, Cockroach.y, x, y)) {
            DrawCockroachSprite(ComposeSurface, Cockroach.x, Cockroach.y);
        }
    }
    DrawSeatBalloons(ComposeSurface, x, y);
    DrawGuestBalloon(ComposeSurface, x, y);
}

// The rebuild of the w x h rectangle at (x, y) that `list` describes, onto the window, made in
// one pass over the rectangle (plat::ComposeOver) instead of a copy of the background into
// ComposeSurface, each sprite drawn there and a copy out. What ComposeSurface is left with is
// the same: the rectangle as composed, and every sprite's parts outside it deferred in the
// order the sprites come, as MaskedBlitOntoCompose defers them (those parts lie outside the
// rectangle, so they are independent of what is drawn inside it). False, with nothing drawn,
// when the pass cannot be made (a rectangle at the window's edge, a sprite beyond the sheets):
// the rebuild is then made step by step.
// With a kept picture of the rectangle, that picture is copied to both instead of being made.
bool RebuildInOnePass(int x, int y, int w, int h, const DrawList& list, const CellPicture* kept) {
    plat::SpritePart parts[DrawList::kMax];
    int count = 0;
    for (int i = 0; i < list.count; ++i) {
        const SpriteDraw& d = list.draws[i];
        const int left = std::max(d.x, x), right = std::min(d.x + d.w, x + w);
        const int top = std::max(d.y, y), bottom = std::min(d.y + d.h, y + h);
        if (left >= right || top >= bottom) continue;
        parts[count++] = {left, top, right - left, bottom - top, d.sx + (left - d.x), d.sy + (top - d.y)};
    }
    if (x < 0 || y < 0 || x + w > ComposeSurface.width || y + h > ComposeSurface.height) return false;
    if (kept) {
        CopyBlock(ComposeSurface, x, y, w, h, kept->pixels, 0, 0);  // drops the deferred draws under it
        plat::Blit(plat::Window(), x, y, w, h, kept->pixels, 0, 0, plat::Rop::Copy);
    } else {
        DropComposeDrawsUnder(x, y, w, h);
        const uint64_t before = ComposeSurface.contentId;
        if (!plat::ComposeOver(plat::Window(), ComposeSurface, x, y, w, h, BackgroundSurface, SheetTiles(), parts,
                               count))
            return false;
        NoteComposeWritten(before, x, y, w, h);
    }
    for (int i = 0; i < list.count; ++i) {
        const SpriteDraw& d = list.draws[i];
        NoteComposeWritten(ComposeSurface.contentId, d.x, d.y, d.w, d.h);
        const int left = std::max(d.x, x), right = std::min(d.x + d.w, x + w);
        const int top = std::max(d.y, y), bottom = std::min(d.y + d.h, y + h);
        if (left >= right || top >= bottom) {
            DeferComposeDraw(d.x, d.y, d.w, d.h, d.sx, d.sy);
            continue;
        }
        auto part = [&](int px, int py, int pw, int ph) {
            DeferComposeDraw(px, py, pw, ph, d.sx + (px - d.x), d.sy + (py - d.y));
        };
        part(d.x, d.y, d.w, top - d.y);
        part(d.x, bottom, d.w, d.y + d.h - bottom);
        part(d.x, top, left - d.x, bottom - top);
        part(right, top, d.x + d.w - right, bottom - top);
    }
    return true;
}

// A cell rebuilt onto the window is first only listed: when the window and ComposeSurface
// already hold what the same list drew there last, nothing is drawn (see StillShows). Listing
// has no effect of its own; the sprite functions only set what they would set anyway when they
// draw.
void RebuildCell(plat::Surface& dest, int x, int y, bool pests) {
    if (Listing) {  // a rebuild inside a rebuild being listed: that one is not left out
        Listed->complete = false;
        return;
    }
    const bool onWindow = &dest == &plat::Window() && ComposeDepth == 0;
    DrawList list;
    if (onWindow) {
        Listing = true;
        Listed = &list;
        ComposeCell(x, y, pests);
        Listing = false;
        Listed = nullptr;
        if (StillShows(LastDrawnFor(x, y), true, x, y, 32, 32, list)) return;
    }
    if (onWindow && list.complete) {
        LastDrawn& last = LastDrawnFor(x, y);
        const CellPicture* kept = KeptPicture(last, x, y, list);
        if (RebuildInOnePass(x, y, 32, 32, list, kept)) {
            if (!kept) KeepPicture(last, x, y, list);
            Remember(last, true, x, y, 32, 32, list);
            return;
        }
    }
    BeginComposing(x, y, 32, 32);
    ComposeCell(x, y, pests);
    EndComposing(dest, x, y, 32, 32);
    if (onWindow) Remember(LastDrawnFor(x, y), true, x, y, 32, 32, list);
}

}  // namespace

void RecomposeCell(plat::Surface& dest, int x, int y) { RebuildCell(dest, x, y, false); }

void RecomposeCellWithPests(plat::Surface& dest, int x, int y) { RebuildCell(dest, x, y, true); }

void DrawPlayer(plat::Surface& dest, int x, int y) {
    if (CellCrowded(x, y)) {
        RecomposeCell(dest, x, y);
    } else {
        DrawPlayerSprite(dest, x, y);
    }
}

void DrawDish(plat::Surface& dest, int x, int y) {
    if (y >= StatusStripTop) return;
    if (y >= 224) {
        MaskedBlit(dest, x, y, 32, StatusStripTop - y, DishSheetX, DishSheetY);
        return;
    }
    if (BalloonOverlaps(x, y) || GuestOverlaps(x, y)) {
        // A dish under a balloon: the balloon must stay on top of it.
        BeginComposing(x, y, 32, 32);
        MaskedBlit(ComposeSurface, x, y, 32, 32, DishSheetX, DishSheetY);
        DrawSeatBalloons(ComposeSurface, x, y);
        DrawGuestBalloon(ComposeSurface, x, y);
        EndComposing(dest, x, y, 32, 32);
        return;
    }
    MaskedBlit(dest, x, y, 32, 32, DishSheetX, DishSheetY);
}

void EraseDish(plat::Surface& dest, int x, int y) {
    if (y >= StatusStripTop) return;
    if (y >= 224) {
        RestoreFromBackground(dest, x, y, 32, StatusStripTop - y);
        return;
    }
    if (BalloonOverlaps(x, y) || GuestOverlaps(x, y)) {
        BeginComposing(x, y, 32, 32);
        DrawSeatBalloons(ComposeSurface, x, y);
        DrawGuestBalloon(ComposeSurface, x, y);
        EndComposing(dest, x, y, 32, 32);
        return;
    }
    RestoreFromBackground(dest, x, y, 32, 32);
}

void DrawCockroach(plat::Surface& dest, int x, int y) {
    if (CellCrowded(x, y)) {
        RecomposeCellWithPests(dest, x, y);
    } else {
        DrawCockroachSprite(dest, x, y);
    }
}

void EraseCockroach(plat::Surface& dest, int x, int y) {
    if (CellCrowded(x, y)) {
        RecomposeCellWithPests(dest, x, y);
    } else {
        RestoreFromBackground(dest, x, y, 32, 32);
    }
}

void DrawSpray(plat::Surface& dest, int x, int y) {
    if (CellCrowded(x, y)) {
        RecomposeCellWithPests(dest, x, y);
    } else {
        DrawSpraySprite(dest, x, y);
    }
}

void EraseSpray(plat::Surface& dest, int x, int y) {
    if (CellCrowded(x, y)) {
        RecomposeCellWithPests(dest, x, y);
    } else {
        RestoreFromBackground(dest, x, y, 32, 32);
    }
}
