// The guests' portraits: the guest's own figure drawn at two and a half times the size of its
// sprite, head and shoulders, on a sunburst of the guest's colours inside a gilt frame with
// curled corners.
#include "people_portraits.h"

#include <cmath>
#include <numbers>

#include "image.h"
#include "palette.h"
#include "people_canvas.h"
#include "people_cast.h"
#include "people_figure.h"
#include "people_poses.h"

namespace assetgen::people {
namespace {

constexpr int kSize = 64;
constexpr int kBorder = 5;  // the frame's width; the picture inside is 54 x 54

struct Sitter {
    uint32_t ray, ground;  // the two colours of the sunburst
    Expr expr;
};

Sitter SitterOf(int guest) {
    switch (guest) {
        case 1: return {pal::Cream, pal::CreamShade, Expr::Auto};
        case 2: return {pal::Orange, pal::OrangeShade, Expr::Shout};
        case 3: return {pal::Pink, pal::Paper, Expr::Happy};
        default: return {pal::Red, pal::RedShade, Expr::Auto};
    }
}

// What the guest does with its hands in the picture.
Pose SitterPose(const Look& look, int guest, Sitter s) {
    Pose p = Standing(View::Front, false);
    p.expr = s.expr;
    const Skeleton k = Bones(look, p);
    const double sy = k.shoulderAt[1].y;
    switch (guest) {
        case 1:  // a folding fan held up beside the face
            p.hand[1] = Pt{22.5, sy + 0.5};
            p.held = Held::Fan;
            p.heldAt = Pt{23.0, sy - 0.5};
            break;
        case 2:  // hands on the belly, laughing
            p.hand[0] = Pt{11.0, sy + 6.5};
            p.hand[1] = Pt{21.0, sy + 6.5};
            break;
        case 3:  // singing into a microphone
            p.hand[1] = Pt{19.5, sy + 1.5};
            p.held = Held::Microphone;
            p.heldAt = Pt{19.5, sy - 1.0};
            break;
        default:  // arms folded
            p.hand[0] = Pt{19.0, sy + 5.0};
            p.hand[1] = Pt{13.0, sy + 5.5};
            break;
    }
    return p;
}

void Sunburst(plat::Surface& pic, double cx, double cy, Sitter s) {
    const double pi = std::numbers::pi;
    for (int y = kBorder; y < kSize - kBorder; ++y)
        for (int x = kBorder; x < kSize - kBorder; ++x) {
            const double a = std::atan2(y + 0.5 - cy, x + 0.5 - cx) + pi;
            const int ray = int(std::floor(a / (2 * pi) * 20.0));
            pic.Row(y)[x] = ray % 2 == 0 ? s.ray : s.ground;
        }
}

// The gilt frame: a dark edge, two golds and a dark inner line, with a curl at each corner.
void GiltFrame(plat::Surface& pic) {
    const uint32_t rings[kBorder] = {pal::Outline, pal::YellowShade, pal::Yellow, pal::YellowShade, pal::Outline};
    for (int i = 0; i < kBorder; ++i) draw::Frame(pic, i, i, kSize - 2 * i, kSize - 2 * i, rings[i]);
    // The light on the top and left of the gold.
    draw::Rect(pic, 2, 2, kSize - 4, 1, pal::Paper);
    draw::Rect(pic, 2, 2, 1, kSize - 4, pal::Paper);
    for (int corner = 0; corner < 4; ++corner) {
        const int cx = corner % 2 == 0 ? 6 : kSize - 7;
        const int cy = corner / 2 == 0 ? 6 : kSize - 7;
        draw::Disc(pic, cx, cy, 5, 5, pal::Outline);
        draw::Disc(pic, cx, cy, 4, 4, pal::YellowShade);
        draw::Disc(pic, cx, cy, 3, 3, pal::Yellow);
        draw::Ring(pic, cx, cy, 2, 2, pal::YellowShade);
        draw::Rect(pic, cx, cy, 1, 1, pal::Red);
        draw::Px(pic, cx - 2, cy - 3, pal::Paper);
    }
    // Small flourishes half-way along each side.
    for (int side = 0; side < 4; ++side) {
        const int mx = side < 2 ? kSize / 2 - 1 : side == 2 ? 2 : kSize - 3;
        const int my = side < 2 ? (side == 0 ? 2 : kSize - 3) : kSize / 2 - 1;
        draw::Disc(pic, mx, my, 3, 3, pal::Outline);
        draw::Disc(pic, mx, my, 2, 2, pal::Yellow);
        draw::Px(pic, mx, my, pal::Red);
    }
}

}  // namespace

void DrawGuestPortrait(plat::Surface& sheet, int x, int y, int guest) {
    const Look look = GuestLook(guest);
    const Sitter s = SitterOf(guest);
    const Pose pose = SitterPose(look, guest, s);
    const Skeleton k = Bones(look, pose);

    // Three times the sprite's size: the head and shoulders fill the picture. The head's top
    // lands a few pixels inside the frame, lower under a toque.
    const double scale = 2.5;
    const double top = look.hat == Hat::Toque ? 19.0 : look.hair == Hair::Topknot ? 16.0 : 12.0;
    const double oy = top - scale * k.headY0;
    const double ox = kSize / 2.0 - scale * 16;
    Canvas figure(kSize, kSize);
    figure.Place(ox, oy, scale, false);
    DrawFigure(figure, look, pose);
    figure.Outline(pal::Outline);

    plat::Surface pic(kSize, kSize, pal::Outline);
    Sunburst(pic, kSize / 2.0, oy + scale * (k.headY0 + k.headH / 2.0), s);
    for (int py = kBorder; py < kSize - kBorder; ++py)
        for (int px = kBorder; px < kSize - kBorder; ++px) {
            const uint32_t c = figure.At(px, py);
            if (c != 0) pic.Row(py)[px] = c;
        }
    GiltFrame(pic);
    plat::Blit(sheet, x, y, kSize, kSize, pic, 0, 0, plat::Rop::Copy);
}

}  // namespace assetgen::people
