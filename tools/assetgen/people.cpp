// The people of the play sheet: the shop keeper's poses, the cook, every customer kind and the
// special guests with their announcement pictures. Each picture is drawn on a scratch canvas of
// its own cell and copied into the sheet, so nothing spills into a neighbour's rectangle.
#include <algorithm>
#include <functional>

#include "image.h"
#include "palette.h"
#include "people_canvas.h"
#include "people_cast.h"
#include "people_figure.h"
#include "people_portraits.h"
#include "people_poses.h"
#include "play_sheet.h"
#include "shop_art.h"

namespace assetgen {
namespace {

using people::Canvas;
using people::Held;
using people::Look;
using people::Pose;
using people::Pt;
using people::View;

constexpr int kCell = 32;

// One figure in a 32 x 32 cell, outlined.
void DrawCell(plat::Surface& sheet, int x, int y, const Look& look, const Pose& pose) {
    Canvas cv(kCell, kCell);
    cv.Place(0, 0, 1, pose.mirror);
    people::DrawFigure(cv, look, pose);
    cv.Outline(pal::Outline);
    cv.CopyTo(sheet, x, y);
}

// Drawing done on a cell's canvas before or after its figure.
using CanvasStep = std::function<void(Canvas&)>;

// One figure in a 32 x 64 cell, standing in the lower half (the shop keeper reaching up to the
// counter) or in the upper one (the cook leaning over it).
void DrawTallCell(plat::Surface& sheet, int x, int y, const Look& look, const Pose& pose, bool figureBelow,
                  const CanvasStep& after = nullptr, const CanvasStep& before = nullptr) {
    Canvas cv(kCell, 2 * kCell);
    cv.Place(0, figureBelow ? kCell : 0, 1, pose.mirror);
    if (before) before(cv);
    people::DrawFigure(cv, look, pose);
    if (after) after(cv);
    cv.Outline(pal::Outline);
    cv.CopyTo(sheet, x, y);
}

// The dish as it stands on the kitchen counter: the sheet's own dish cell, which the shop's
// writer has drawn before the people, so the bowl the cook sets down and the bowl the shop
// keeper lifts are the very picture the game draws there before and after.
plat::Surface DishPicture(const plat::Surface& sheet) {
    plat::Surface dish(kCell, kCell, kClear);
    plat::Blit(dish, 0, 0, kCell, kCell, sheet, 0, kCell, plat::Rop::Copy);
    const bool drawn = std::any_of(dish.pixels.begin(), dish.pixels.end(), [](uint32_t c) { return (c & 0xFFFFFFu) != kClear; });
    if (!drawn) shop::DrawBowl(shop::Pen{dish, 0, 0}, 16, 13, 13);
    return dish;
}

// Paint groups of what is stamped into a cell besides its figure, each its own.
constexpr int kDishGroup = 800;
constexpr int kGripGroup = 900;

// A hand holding on to something the figure model does not draw (the counter's dish).
void GripHand(Canvas& cv, const Look& look, Pt at) {
    people::Paint p;
    p.base = look.skin.base;
    p.shade = look.skin.shade;
    p.line = pal::Outline;
    p.group = kGripGroup;
    p.shadeW = 1;
    cv.Fill(cv.Ellipse(at.x, at.y, 1.3, 1.3), p);
}

// ---- The shop keeper ------------------------------------------------------------------------

// Pose 0..15: up, right, down, left, the four diagonals, then the strides of walking right
// (8..11) and left (12..15).
Pose KeeperPose(const Look& look, int pose) {
    switch (pose) {
        case 0: return people::Standing(View::Back, false);
        case 1: return people::Standing(View::Side, false);
        case 2: return people::Standing(View::Front, false);
        case 3: return people::Standing(View::Side, true);
        case 4: return people::Standing(View::BackQuarter, false);
        case 5: return people::Standing(View::FrontQuarter, false);
        case 6: return people::Standing(View::FrontQuarter, true);
        case 7: return people::Standing(View::BackQuarter, true);
        default: {
            const int stride = (pose - 8) % 4;
            return people::Striding(look, stride, pose >= 12);
        }
    }
}

void DrawKeeper(plat::Surface& sheet) {
    const Look look = people::ShopKeeperLook();
    for (int pose = 0; pose < 16; ++pose) {
        const Pose p = KeeperPose(look, pose);
        DrawCell(sheet, kCell * pose, 0, look, p);
        DrawCell(sheet, kCell * (16 + pose), 0, look, people::Carrying(look, p));
    }
}

// The throw, seen from the front: winding up with the bowl raised, the arm forward as the dish
// leaves, the follow-through.
void DrawThrow(plat::Surface& sheet) {
    const Look look = people::ShopKeeperLook();
    for (int f = 0; f < 3; ++f) {
        Pose p = people::Standing(View::Front, false);
        const people::Skeleton k = people::Bones(look, p);
        const double sy = k.shoulderAt[1].y;
        switch (f) {
            case 0:
                p.bob = 1;
                p.held = Held::Bowl;
                p.heldAt = Pt{24.5, sy - 4.0};
                p.hand[1] = Pt{24.5, sy - 1.0};
                p.hand[0] = Pt{8.0, sy + 4.5};
                p.footLift[1] = 1;
                p.expr = people::Expr::Effort;
                break;
            case 1:
                p.hand[1] = Pt{18.0, sy + 9.5};
                p.hand[0] = Pt{7.5, sy + 3.5};
                p.footLift[0] = 1;
                p.expr = people::Expr::Shout;
                break;
            default:
                p.bob = 1;
                p.headDy = 1;
                p.hand[1] = Pt{13.0, sy + 10.0};
                p.hand[0] = Pt{8.0, sy + 7.5};
                p.expr = people::Expr::Happy;
                break;
        }
        DrawCell(sheet, kCell * (29 + f), 2 * kCell, look, p);
    }
}

// Spraying at the cockroach: the can held in both hands, pointed at the floor.
void DrawSpraying(plat::Surface& sheet) {
    const Look look = people::ShopKeeperLook();
    Pose p = people::Standing(View::Front, false);
    const people::Skeleton k = people::Bones(look, p);
    const double sy = k.shoulderAt[1].y;
    p.held = Held::Spray;
    p.heldAt = Pt{16.5, sy + 6.0};
    p.heldFrame = 1;
    p.hand[0] = Pt{14.0, sy + 6.5};
    p.hand[1] = Pt{19.0, sy + 4.5};
    p.expr = people::Expr::Effort;
    DrawCell(sheet, kCell * 28, 3 * kCell, look, p);
}

// Taking a bowl from the kitchen counter (columns 16..18) and adding a topping at a station
// (19..21 with the left hand, 22..24 with the right), seen from behind, 32 x 64 with the
// counter-level part on top.
void DrawKeeperAtCounter(plat::Surface& sheet, const plat::Surface& dish) {
    const Look look = people::ShopKeeperLook();
    const int y = 3 * kCell;
    for (int f = 0; f < 3; ++f) {
        Pose p = people::Standing(View::Back, false);
        CanvasStep before = nullptr;
        if (f == 0) {
            // On tiptoe, both hands up under the bowl that still stands on the counter (the
            // counter cell begins 24 rows above the picture's top); the head hides its foot.
            p.bob = -1;
            p.hand[0] = Pt{10.5, 1.0};
            p.hand[1] = Pt{21.5, 1.0};
            before = [&](Canvas& cv) { cv.Stamp(dish, 0, 0, kCell, kCell, 0, 8, kDishGroup); };
        } else if (f == 1) {
            // Lifted off and pulled in.
            p.held = Held::Bowl;
            p.heldBehind = true;
            p.heldSize = 7;
            p.heldAt = Pt{16, -1.5};
            p.hand[0] = Pt{9.5, 1.5};
            p.hand[1] = Pt{22.5, 1.5};
        } else {
            p = people::Carrying(look, p);
        }
        DrawTallCell(sheet, kCell * (16 + f), y, look, p, true, nullptr, before);
    }
    for (int variant = 0; variant < 2; ++variant) {
        for (int f = 0; f < 3; ++f) {
            // Variant 0 reaches up to the left with the left hand, variant 1 to the right.
            Pose p = people::Carrying(look, people::Standing(View::Back, variant == 1));
            const people::Skeleton k = people::Bones(look, p);
            const double sy = k.shoulderAt[0].y;
            // Up to the station, a pinch from it, then over the bowl held up on the other side.
            const Pt reach[3] = {{7.5, sy - 8.0}, {6.5, sy - 13.0}, {20.0, sy - 9.5}};
            p.hand[0] = reach[f];
            const bool sprinkle = f == 2;
            DrawTallCell(sheet, kCell * (19 + 3 * variant + f), y, look, p, true, [&](Canvas& cv) {
                if (!sprinkle) return;
                // Bits of topping falling into the bowl.
                cv.Dot(21, sy - 7.0, pal::Scallion);
                cv.Dot(23, sy - 7.5, pal::Egg);
                cv.Dot(22, sy - 6.0, pal::Pork);
            });
        }
    }
}

// ---- The cook ------------------------------------------------------------------------------

void DrawCook(plat::Surface& sheet, const plat::Surface& dish) {
    const Look look = people::CookLook();
    for (int f = 0; f < 2; ++f) {
        Pose p = people::Standing(View::Front, false);
        if (f == 1) {
            p.bob = 1;
            p.footLift[1] = 1;
            const people::Skeleton k = people::Bones(look, p);
            p.hand[0] = Pt{k.shoulderAt[0].x - 1.0, k.shoulderAt[0].y + k.armLen - 1.5};
            p.hand[1] = Pt{k.shoulderAt[1].x + 1.5, k.shoulderAt[1].y + k.armLen - 0.5};
        }
        DrawCell(sheet, kCell * (26 + f), kCell, look, p);
    }
    // Putting a bowl down on the kitchen counter: the bowl at the chest, then leaning over the
    // counter, whose top edge (the top of the lower cell) hides everything but the arms and the
    // bowl, which in the last frame stands where the game then draws the dish.
    for (int f = 0; f < 3; ++f) {
        Pose p = people::Standing(View::Front, false);
        p.bob = f == 0 ? 0 : f == 1 ? 5 : 8;
        const people::Skeleton k = people::Bones(look, p);
        const double sy = k.shoulderAt[1].y;
        p.hiddenBelow = kCell;
        CanvasStep after = nullptr;
        if (f == 0) {
            p.held = Held::Bowl;
            p.heldSize = 6;
            p.heldAt = Pt{16, sy + 3.5};
            p.hand[0] = Pt{10.0, sy + 5.0};
            p.hand[1] = Pt{22.0, sy + 5.0};
        } else if (f == 1) {
            // The dish itself, a little above the counter.
            p.hand[0] = Pt{4.5, 38.0};
            p.hand[1] = Pt{27.5, 38.0};
            after = [&](Canvas& cv) {
                cv.Stamp(dish, 0, 0, kCell, kCell, 0, kCell - 5, kDishGroup);
                GripHand(cv, look, {4.0, 38.0});
                GripHand(cv, look, {28.0, 38.0});
            };
        } else {
            p.hand[0] = Pt{4.5, 43.0};
            p.hand[1] = Pt{27.5, 43.0};
            after = [&](Canvas& cv) {
                cv.Stamp(dish, 0, 0, kCell, kCell, 0, kCell, kDishGroup);
                GripHand(cv, look, {4.0, 43.0});
                GripHand(cv, look, {28.0, 43.0});
            };
        }
        DrawTallCell(sheet, kCell * (25 + f), 3 * kCell, look, p, false, after);
    }
}

// ---- Customers and guests ---------------------------------------------------------------------

// Frames 0..29 of a customer row.
Pose CustomerPose(const Look& look, int frame) {
    if (frame == 0) return people::Seated(look, false, false);
    if (frame == 1) return people::Seated(look, false, true);
    if (frame == 2) return people::Standing(View::BackQuarter, false);
    if (frame == 3) return people::Standing(View::FrontQuarter, false);
    if (frame == 4) return people::Standing(View::FrontQuarter, true);
    if (frame == 5) return people::Standing(View::BackQuarter, true);
    if (frame < 10) return people::Walking(look, View::Side, frame - 6, false);
    if (frame < 14) return people::Walking(look, View::Side, frame - 10, true);
    if (frame < 18) return people::Walking(look, View::Back, frame - 14, false);
    if (frame < 22) return people::Walking(look, View::Front, frame - 18, false);
    if (frame == 22) return people::Seated(look, true, false);
    if (frame == 23) return people::Seated(look, true, true);
    if (frame < 27) return people::Eating(look, frame - 24, false);
    return people::Eating(look, frame - 27, true);
}

void DrawCustomerRow(plat::Surface& sheet, int row, const Look& look) {
    for (int f = 0; f < 30; ++f) DrawCell(sheet, kCell * f, kCell * row, look, CustomerPose(look, f));
}

}  // namespace

void DrawPeople(plat::Surface& sheet) {
    const plat::Surface dish = DishPicture(sheet);
    DrawKeeper(sheet);
    DrawThrow(sheet);
    DrawSpraying(sheet);
    DrawKeeperAtCounter(sheet, dish);
    DrawCook(sheet, dish);
    for (int type = 0; type < people::kCustomerKinds; ++type) DrawCustomerRow(sheet, type + 5, people::CustomerLook(type));
    for (int guest = 1; guest <= people::kGuests; ++guest) {
        DrawCustomerRow(sheet, guest + 22, people::GuestLook(guest));
        people::DrawGuestPortrait(sheet, 960, 224 + 64 * (guest - 1), guest);
    }
}

}  // namespace assetgen
