// The large people of the story and ending pictures (see screens_figures.h).
#include "screens_figures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "image.h"
#include "palette.h"
#include "people_cast.h"

namespace assetgen::scr {

using people::Canvas;
using people::Colour2;
using people::Look;
using people::Pose;
using people::Pt;

namespace {

constexpr int kHandGroup = 16;  // the figure model's group of hands, painted last

// The figure's 32-unit cell sits in a canvas with 8 units to spare on every side, for raised
// hands, a toque and what the hands hold.
constexpr double kMargin = 8;

people::Paint HandPaint(Colour2 skin) {
    people::Paint p;
    p.base = skin.base;
    p.shade = skin.shade;
    p.group = kHandGroup;
    p.line = pal::Outline;
    p.shadeW = 1;
    return p;
}

}  // namespace

Figure BigPerson(plat::Surface& s, int x, int groundY, double scale, const Look& look, const Pose& pose,
                 const FigureStep& after) {
    const int side = int(std::ceil((32 + 2 * kMargin) * scale));
    Canvas cv(side, side);
    cv.Place(kMargin * scale, kMargin * scale, scale, pose.mirror);
    people::DrawFigure(cv, look, pose);
    if (after) after(cv);
    cv.Outline(pal::Outline);
    // The soles' last row is the figure's row 30, so its bottom edge is row 31.
    const int ox = x - int(std::lround((kMargin + 16) * scale));
    const int oy = groundY - int(std::lround((kMargin + 31) * scale));
    cv.CopyTo(s, ox, oy);

    Figure f{};
    const people::Skeleton k = people::Bones(look, pose);
    int ax, ay, bx, by;
    cv.ToCanvas(k.headX0, k.headY0, ax, ay);
    cv.ToCanvas(k.headX0 + k.headW, k.headY0 + k.headH, bx, by);
    f.headX0 = ox + std::min(ax, bx);
    f.headX1 = ox + std::max(ax, bx) - 1;
    f.headY0 = oy + ay;
    f.headY1 = oy + by - 1;
    for (int i = 0; i < 2; ++i) {
        const Pt h = pose.hand[i] ? *pose.hand[i] : Pt{k.shoulderAt[i].x, k.shoulderAt[i].y + k.armLen};
        int hx, hy;
        cv.ToCanvas(h.x, h.y, hx, hy);
        f.hand[i][0] = ox + hx;
        f.hand[i][1] = oy + hy;
    }
    return f;
}

people::Pt FigurePoint(int x, int groundY, double scale, bool mirror, int px, int py) {
    const double u = (px + 0.5 - x) / scale + 16;
    return {mirror ? 32 - u : u, (py + 0.5 - groundY) / scale + 31};
}

void BigHand(Canvas& cv, Pt at, Colour2 skin, double thumbSide, bool fist) {
    const people::Paint p = HandPaint(skin);
    // The palm a little taller than wide, the thumb set on its side and a little up.
    people::Mask palm = cv.Ellipse(at.x, at.y, 1.2, 1.3);
    people::Mask thumb = cv.Ellipse(at.x + thumbSide * 1.15, at.y - 0.35, 0.55, 0.75);
    cv.Fill(thumb, p);
    cv.Fill(palm, p);
    // The creases between the fingers, on the side away from the thumb.
    const uint32_t crease = skin.shade;
    if (fist) {
        cv.Line({at.x - 1.0, at.y - 0.2}, {at.x + 1.0, at.y - 0.2}, crease);
        for (double dx : {-0.45, 0.35}) cv.Line({at.x + dx, at.y - 0.2}, {at.x + dx, at.y + 0.7}, crease);
    } else {
        for (double dx : {-0.45, 0.35}) cv.Line({at.x + dx, at.y + 0.1}, {at.x + dx, at.y + 1.1}, crease);
    }
}

people::Paint ItemPaint(uint32_t base, uint32_t shade) {
    people::Paint p;
    p.base = base;
    p.shade = shade;
    p.group = kHeldGroup;
    p.line = pal::Outline;
    return p;
}

void HeldSuitcase(Canvas& cv, Pt grip, double w, double h, Colour2 skin) {
    const double x0 = grip.x - w / 2, top = grip.y + 0.7;
    cv.Fill(cv.Capsule({grip.x - 1.2, grip.y + 0.3}, {grip.x + 1.2, grip.y + 0.3}, 0.5), pal::WoodDark, kHeldGroup);
    cv.Fill(cv.Box(x0, top, w, h), ItemPaint(pal::Orange, pal::OrangeShade));
    cv.Fill(cv.Box(x0, top + h * 0.45, w, 0.6), pal::OrangeShade, kHeldGroup);
    cv.Fill(cv.Box(x0 + 1.0, top, 0.6, h), pal::WoodDark, kHeldGroup);
    cv.Fill(cv.Box(x0 + w - 1.6, top, 0.6, h), pal::WoodDark, kHeldGroup);
    BigHand(cv, {grip.x, grip.y + 0.2}, skin, -1, true);
}

void SadFace(Canvas& cv, const Look& look, const Pose& pose) {
    const people::Skeleton k = people::Bones(look, pose);
    const bool quarter = pose.view == people::View::FrontQuarter;
    const double sx = k.headW / 12.0, sy = k.headH / 11.0;
    auto At = [&](double u, double v) { return Pt{k.headX0 + u * sx, k.headY0 + v * sy}; };
    const uint32_t brow = look.hairC.base != 0 && look.hair != people::Hair::Bald ? look.hairC.shade : pal::Grey2;
    // Whatever the model drew as brows and mouth goes back to skin, then the new ones go on.
    auto Repaint = [&](const people::Mask& m, uint32_t from) {
        for (int y = 0; y < cv.Height(); ++y)
            for (int x = 0; x < cv.Width(); ++x)
                if (m(x, y) && cv.At(x, y) == from) cv.Pixel(x, y, look.skin.base);
    };
    const double eyes[2] = {quarter ? 5.5 : 3.0, quarter ? 10.5 : 9.0};
    for (double c : eyes) {
        const double out = c < 6 ? -1 : 1;  // toward the ear
        Repaint(cv.Capsule(At(c - 1.0 * out, 3.7), At(c + 1.1 * out, 3.6), 0.6 * sy), brow);
        cv.Fill(cv.Capsule(At(c - 1.0 * out, 3.2), At(c + 1.1 * out, 4.0), 0.32 * sy), brow, 10);
    }
    const double mc = quarter ? 8.5 : 6.0;
    Repaint(cv.Capsule(At(mc - 1.2, 8.6), At(mc + 1.2, 8.6), 0.5 * sy), pal::Outline);
    cv.Fill(cv.Capsule(At(mc - 1.0, 9.0), At(mc, 8.6), 0.26 * sy) | cv.Capsule(At(mc, 8.6), At(mc + 1.0, 9.0), 0.26 * sy), pal::Outline,
            10);
}

namespace {

// The rightmost column any line of one text inks, drawn as the game's scroll draws it, in its
// face, height and weight: the Japanese game in the fixed cells from column 0; the English one
// (`proportional`) as screens/scroll_text.cpp sets it, a plain line from column 0 with its
// margin and a centred line's words centred on column 256 by their width. -1 for a text
// without ink.
int RightmostInk(const std::vector<texts::ScrollPart>& parts, bool proportional) {
    const plat::Font font{plat::Face::Gothic, 25, 400, false};
    int rightmost = -1;
    std::vector<texts::ScrollPart> one(1);
    for (const texts::ScrollPart& part : parts) {
        one[0] = part;
        for (const std::string& line : texts::ScrollTextLines(one)) {
            plat::Surface row(plat::kClientWidth, 25, 0);
            if (!proportional) {
                plat::DrawText(row, 0, 0, Utf8ToCp932(line), font, 0xFFFFFF);
            } else if (part.centred) {
                const std::string words = Utf8ToCp932(texts::WithoutLeadingBlanks(line));
                plat::DrawProportionalText(row, plat::kClientWidth / 2 - plat::ProportionalTextWidth(words, font) / 2,
                                           0, words, font, 0xFFFFFF);
            } else {
                plat::DrawProportionalText(row, 0, 0, Utf8ToCp932(line), font, 0xFFFFFF);
            }
            for (int y = 0; y < row.height; ++y)
                for (int x = row.width - 1; x > rightmost; --x)
                    if (row.At(x, y) != 0) {
                        rightmost = x;
                        break;
                    }
        }
    }
    return rightmost;
}

}  // namespace

int ScrollTextReach(const std::vector<texts::ScrollPart>& japanese, const std::vector<texts::ScrollPart>& english) {
    return std::max(RightmostInk(japanese, false), RightmostInk(english, true)) + 1;
}

void KeepFaceClear(const Figure& f, int reach, const std::string& who) {
    if (f.headX0 <= reach) {
        throw std::runtime_error("the face of " + who + ", from column " + std::to_string(f.headX0) +
                                 ", lies under the scrolling text, whose longest line in Japanese or English reaches column " +
                                 std::to_string(reach));
    }
}

Look UncleLook() {
    Look l;
    l.skin = {pal::SkinB, pal::SkinBShade};
    l.legC = l.skin;
    l.hair = people::Hair::Bald;
    l.hairC = {pal::HairGrey, pal::Grey2};
    l.beard = true;
    l.moustache = true;
    l.top = {pal::Noren, pal::NorenShade};  // an indigo work coat, tied with a sash
    l.trim = pal::Paper;
    l.belt = pal::Grey1;
    l.lowerC = {pal::Grey1, pal::Ink};
    l.shoe = {pal::WoodDark, pal::Outline};
    l.build.stoop = 1;
    l.build.belly = 1;
    l.mood = people::Mood::Cheerful;
    return l;
}

Look CityHeroLook() {
    Look l = people::ShopKeeperLook();
    l.hat = people::Hat::None;
    l.apron = {};
    l.top = {pal::Yellow, pal::YellowShade};
    l.shortSleeves = true;
    l.lowerC = {pal::Blue, pal::BlueShade};
    l.mood = people::Mood::Calm;
    return l;
}

Look RegularLook() {
    Look l;
    l.skin = {pal::SkinA, pal::SkinAShade};
    l.legC = l.skin;
    l.hair = people::Hair::Short;
    l.hairC = {pal::HairGrey, pal::Grey2};
    l.hat = people::Hat::Fedora;
    l.hatC = {pal::Cream, pal::CreamShade};
    l.hatBand = pal::Ink;
    l.top = {pal::Khaki, pal::KhakiShade};
    l.lowerC = {pal::Grey2, pal::Grey1};
    l.shoe = {pal::WoodDark, pal::Outline};
    l.cane = true;
    l.build.stoop = 1;
    return l;
}

}  // namespace assetgen::scr
