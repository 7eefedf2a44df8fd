// The balloons of the play sheet: the seats' order and reaction balloons (a frame for each
// side, then the pictures drawn masked into it), the cook's reaction balloons and the player's
// call for bowls.
//
// A seat's balloon has its top-left corner at the seat's balloon cell, and the customer sits
// right under one of its two halves: under the left half for side 0, under the right half for
// side 1, so the tail points down on that side.
#include <cmath>
#include <numbers>

#include "shop_parts.h"

namespace assetgen::shop {
namespace {

constexpr int kOrderRow = 64, kReactionRow = 96;

// Inside a rounded rectangle.
bool InRoundRect(int x, int y, int x0, int y0, int x1, int y1, int r) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const int cx = x < x0 + r ? x0 + r : x > x1 - r ? x1 - r : x;
    const int cy = y < y0 + r ? y0 + r : y > y1 - r ? y1 - r : y;
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r + r / 2;
}

// The speech balloon of an order: a rounded box with its tail pointing down to the customer.
void DrawOrderFrame(const Pen& p, int side) {
    Outlined(p, 1, 1, 62, 30, [side](const Pen& q) {
        FillShape(q, 64, 32, pal::Paper, [](int x, int y) { return InRoundRect(x, y, 1, 1, 62, 23, 6); });
        if (side == 0) Triangle(q, 9, 22, 21, 22, 9, 30, pal::Paper);
        else Triangle(q, 42, 22, 54, 22, 54, 30, pal::Paper);
    });
}

// A burst: an ellipse with `points` triangular spikes round it, the spikes' tips on a larger
// ellipse. Used for the shouted balloons.
void Burst(const Pen& q, double cx, double cy, double rx, double ry, double tipRx, double tipRy, int points) {
    Ellipse(q, int(cx), int(cy), int(rx), int(ry), pal::Paper);
    for (int i = 0; i < points; ++i) {
        const double a = 2.0 * std::numbers::pi * i / points, half = std::numbers::pi / points;
        auto at = [&](double ang, double ex, double ey, int& x, int& y) {
            x = int(std::lround(cx + ex * std::cos(ang)));
            y = int(std::lround(cy + ey * std::sin(ang)));
        };
        int x0, y0, x1, y1, x2, y2;
        at(a - half, rx, ry, x0, y0);
        at(a + half, rx, ry, x1, y1);
        at(a, tipRx, tipRy, x2, y2);
        Triangle(q, x0, y0, x1, y1, x2, y2, pal::Paper);
    }
}

// The shout balloon of a reaction: a spiky burst with a spike down to the customer.
void DrawReactionFrame(const Pen& p, int side) {
    Outlined(p, 1, 1, 62, 30, [side](const Pen& q) {
        Burst(q, 31.5, 13.0, 27.0, 9.5, 30.0, 11.8, 14);
        if (side == 0) Triangle(q, 10, 19, 20, 21, 6, 30, pal::Paper);
        else Triangle(q, 43, 21, 53, 19, 57, 30, pal::Paper);
    });
}

// Order contents ----------------------------------------------------------------------------

// Bowl at the left of an order, its topping big at the right: "a bowl with this on it".
void DrawToppingOrder(const Pen& p, int topping) {
    DrawBowl(p, 20, 9, 10);
    if (topping == 0) {
        DrawPork(p, 16, 8, false);
        DrawPork(p, 23, 9, false);
        DrawPork(p, 46, 12, true);
    } else if (topping == 1) {
        DrawEgg(p, 17, 8, false);
        DrawEgg(p, 24, 9, false);
        DrawEgg(p, 46, 12, true);
    } else {
        DrawScallions(p, 20, 8, false);
        DrawScallions(p, 46, 12, true);
    }
    // The plus between the bowl and the topping.
    p.Rect(33, 12, 3, 1, pal::Red);
    p.Rect(34, 11, 1, 3, pal::Red);
}

// A small four-pointed sparkle.
void Sparkle(const Pen& p, int x, int y, uint32_t c) {
    p.Px(x, y - 2, c);
    p.Px(x, y - 1, c);
    p.Px(x - 2, y, c);
    p.Px(x - 1, y, c);
    p.Px(x + 1, y, c);
    p.Px(x + 2, y, c);
    p.Px(x, y + 1, c);
    p.Px(x, y + 2, c);
    p.Px(x, y, pal::White);
}

// The gourmet's orders. 3: the plain bowl, nothing on it, the only one the shop can serve.
void DrawPlainOrder(const Pen& p) {
    DrawBowl(p, 20, 9, 10);
    // The three toppings, struck out.
    DrawPork(p, 41, 7, false);
    DrawEgg(p, 50, 12, false);
    DrawScallions(p, 42, 17, false);
    p.Line(36, 3, 56, 20, pal::Red);
    p.Line(37, 3, 57, 20, pal::Red);
    p.Line(56, 3, 36, 20, pal::Red);
    p.Line(57, 3, 37, 20, pal::Red);
}

// 4: a bowl of solid gold.
void DrawGoldenOrder(const Pen& p) {
    DrawBowl(p, 32, 8, 11, pal::Yellow, pal::YellowShade);
    Sparkle(p, 12, 6, pal::Yellow);
    Sparkle(p, 52, 5, pal::Yellow);
    Sparkle(p, 50, 18, pal::Yellow);
    Sparkle(p, 14, 19, pal::Yellow);
}

// 5: the giant bowl, as wide as the balloon, a mountain of bean sprouts piled over its rim.
void DrawGiantOrder(const Pen& p) {
    DrawBowl(p, 32, 10, 24, 5, 10);
    Outlined(p, 14, 2, 37, 9, [](const Pen& q) {
        for (int y = 0; y <= 8; ++y) {
            const int half = 17 - (y * y) / 6;
            q.Rect(32 - half, 10 - y, 2 * half + 1, 1, pal::Paper);
        }
        for (int y = 2; y < 11; ++y)
            for (int x = 15; x < 50; ++x)
                if (q.Get(x, y) == pal::Paper && (x * 3 + y * 5) % 7 == 0) q.Px(x, y, pal::Noodle);
        q.Rect(29, 2, 7, 2, pal::Scallion);
        q.Px(30, 2, pal::GreenShade);
        q.Px(34, 3, pal::GreenShade);
    });
    for (int k = 0; k < 3; ++k) DrawPork(p, 44 + 4 * k, 9 - (k % 2), false);
}

// 6: a dessert, a glass of shaved ice with strawberry syrup.
void DrawDessertOrder(const Pen& p) {
    Outlined(p, 22, 12, 21, 11, [](const Pen& q) {
        Triangle(q, 22, 12, 42, 12, 32, 19, pal::SkyLight);
        q.Rect(31, 19, 3, 2, pal::SkyLight);
        q.Rect(27, 21, 11, 2, pal::SkyLight);
        q.Line(24, 13, 30, 17, pal::White);
    });
    Outlined(p, 21, 3, 23, 11, [](const Pen& q) {
        Ellipse(q, 32, 9, 11, 4, pal::White);
        Ellipse(q, 32, 8, 8, 3, pal::Pink);
        Ellipse(q, 31, 7, 5, 2, pal::Red);
        q.Px(28, 6, pal::Pink);
    });
    Sparkle(p, 13, 8, pal::SkyLight);
    Sparkle(p, 51, 14, pal::SkyLight);
    // A spoon stuck in the ice.
    p.Line(40, 5, 43, 3, pal::SteelShade);
}

// 7: shark fin soup: a whole fin standing out of the bowl.
void DrawSharkFinOrder(const Pen& p) {
    DrawBowl(p, 32, 9, 10);
    Stamp(p, 26, 1,
          {"..........oo..", ".........oLo..", "........oLgo..", ".......oLggo..", "......oLgggo..",
           ".....oLggggo..", "....oLgggggo..", "...oLggggggoo.", "..oLgggggggggo", ".oLggggggggggo",
           "oooooooooooooo"},
          {{'o', pal::Outline}, {'g', pal::Grey2}, {'L', pal::Grey3}});
    p.Px(19, 9, pal::White);
    p.Px(45, 10, pal::White);
}

// Reaction pictures ---------------------------------------------------------------------------

void DrawCross(const Pen& p, int x, int y) {
    Outlined(p, x, y, 11, 10, [x, y](const Pen& q) {
        for (int i = 0; i < 10; ++i) {
            q.Rect(x + i, y + i, 2, 1, pal::Red);
            q.Rect(x + 9 - i, y + i, 2, 1, pal::Red);
        }
    });
}

void DrawClock(const Pen& p, int cx, int cy) {
    Outlined(p, cx - 6, cy - 6, 13, 13, [cx, cy](const Pen& q) {
        Ellipse(q, cx, cy, 6, 6, pal::Red);
        Ellipse(q, cx, cy, 4, 4, pal::Paper);
    });
    p.Line(cx, cy, cx, cy - 3, pal::Ink);
    p.Line(cx, cy, cx + 2, cy + 1, pal::Ink);
    p.Rect(cx - 1, cy - 8, 3, 2, pal::Outline);
}

// The anger mark: four red corners pointing in at a cross-shaped gap.
void DrawAngerMark(const Pen& p, int cx, int cy) {
    Stamp(p, cx - 6, cy - 6,
          {"....o...o....", "...oRo.oRo...", "...oRo.oRo...", "oooRRo.oRRooo", "oRRRo...oRRRo", ".ooo.....ooo.",
           ".............", ".ooo.....ooo.", "oRRRo...oRRRo", "oooRRo.oRRooo", "...oRo.oRo...", "...oRo.oRo...",
           "....o...o...."},
          {{'o', pal::Outline}, {'R', pal::Red}});
}

void DrawHeart(const Pen& p, int cx, int cy, int size) {
    Outlined(p, cx - 2 * size, cy - size - 1, 4 * size + 1, 3 * size + 3, [cx, cy, size](const Pen& q) {
        Ellipse(q, cx - size, cy - 1, size, size, pal::Pink);
        Ellipse(q, cx + size, cy - 1, size, size, pal::Pink);
        Triangle(q, cx - 2 * size, cy, cx + 2 * size, cy, cx, cy + 2 * size, pal::Pink);
        q.Px(cx - size - 1, cy - 2, pal::White);
    });
}

void DrawReactionPicture(const Pen& p, int picture) {
    const plat::Font font = CaptionFont(12);
    switch (picture) {
    case 0:  // refusal: this is not what I ordered
        DrawCross(p, 10, 9);
        p.Text(22, 7, "ちがう", font, pal::Ink);
        break;
    case 1:  // gave up waiting
        DrawClock(p, 15, 14);
        p.Text(24, 7, "おそい", font, pal::Ink);
        break;
    case 2:  // someone who came later was served first
        p.Text(14, 7, "ずるい", font, pal::Ink);
        p.Text(50, 7, "!", font, pal::Red);
        break;
    case 3:  // the gourmet is offended
        DrawAngerMark(p, 15, 13);
        p.Text(24, 7, "ムカッ", font, pal::Red);
        break;
    case 4:  // delight
        p.Text(10, 7, "うまい", font, pal::Red);
        DrawHeart(p, 50, 13, 3);
        break;
    default:  // delight, hearts all round
        DrawHeart(p, 20, 12, 4);
        DrawHeart(p, 32, 15, 3);
        DrawHeart(p, 44, 12, 4);
        break;
    }
}

// The cook's balloons ---------------------------------------------------------------------------

// The cook stands left of its balloon, in the same row: the tail points left.
void DrawCookFrame(const Pen& p, bool spiky) {
    Outlined(p, 1, 1, 62, 30, [spiky](const Pen& q) {
        if (spiky) {
            Burst(q, 35.0, 15.0, 23.0, 10.0, 27.0, 14.4, 12);
        } else {
            FillShape(q, 64, 32, pal::Paper, [](int x, int y) { return InRoundRect(x, y, 7, 1, 62, 29, 7); });
        }
        Triangle(q, 10, 11, 10, 20, 1, 17, pal::Paper);
    });
}

void DrawCookBalloon(const Pen& p, int reaction) {
    if (reaction == 0) {  // welcome
        DrawCookFrame(p, false);
        p.Word(17, 3, "いらっ\nしゃい!", CaptionFont(12), pal::Ink, Room{9, 3, 52, 25});
    } else if (reaction == 1) {  // a scolding
        DrawCookFrame(p, false);
        p.Text(11, 8, "こらっ", CaptionFont(16), pal::Ink);
    } else {  // anger
        DrawCookFrame(p, true);
        p.Text(14, 9, "バカッ!", CaptionFont(12), pal::Red);
    }
}

// The player calls for bowls; it stands below-left of the balloon.
void DrawCallBalloon(const Pen& p) {
    Outlined(p, 1, 1, 62, 30, [](const Pen& q) {
        FillShape(q, 64, 32, pal::Paper, [](int x, int y) { return InRoundRect(x, y, 4, 1, 62, 23, 6); });
        Triangle(q, 6, 18, 16, 22, 1, 30, pal::Paper);
    });
    p.Text(6, 6, "どんぶり!", CaptionFont(12), pal::Ink);
}

}  // namespace

void DrawBalloons(plat::Surface& sheet) {
    for (int side = 0; side < 2; ++side) {
        DrawOrderFrame(Pen{sheet, 64 * side, kOrderRow}, side);
        DrawReactionFrame(Pen{sheet, 64 * side, kReactionRow}, side);
    }
    for (int k = 0; k < 3; ++k) DrawToppingOrder(Pen{sheet, 128 + 64 * k, kOrderRow}, k);
    DrawPlainOrder(Pen{sheet, 128 + 64 * 3, kOrderRow});
    DrawGoldenOrder(Pen{sheet, 128 + 64 * 4, kOrderRow});
    DrawGiantOrder(Pen{sheet, 128 + 64 * 5, kOrderRow});
    DrawDessertOrder(Pen{sheet, 128 + 64 * 6, kOrderRow});
    DrawSharkFinOrder(Pen{sheet, 128 + 64 * 7, kOrderRow});
    for (int pic = 0; pic < 6; ++pic) DrawReactionPicture(Pen{sheet, 128 + 64 * pic, kReactionRow}, pic);
    for (int a = 0; a < 3; ++a) DrawCookBalloon(Pen{sheet, 672 + 64 * a, kOrderRow}, a);
    DrawCallBalloon(Pen{sheet, 864, kOrderRow});
}

}  // namespace assetgen::shop
