// "GameOver.bmp" (192 x 224): the picture of the game-over screen at (0, 0), 192 x 192, and the
// two 32 x 32 frames of the flickering candle at (0, 192) and (32, 192) that the countdown shows
// above its figures, one every tick. All on black, the game-over screen's own colour.
//
// The file is kept no wider than 224 on purpose: it is painted into the white sheet over the
// play sheet, and when the countdown runs out the blast tile at (224, 32) of the sheets covers
// the screen; that cell must still hold the play sheet's blast.
#include <cmath>

#include "screens_art.h"
#include "screens_pictures.h"

namespace assetgen::scr {
namespace {

constexpr int kSize = 192;

void DrawSlumped(Surface& s) {
    // The empty shop at night: plank wall, a rainy window, one bare bulb.
    draw::Rect(s, 0, 0, kSize, 140, pal::WoodDark);
    for (int x = 4; x < kSize; x += 12) draw::Rect(s, x, 0, 1, 140, pal::Outline);
    ORect(s, 14, 18, 54, 50, pal::Night);
    Rain(s, 14, 18, 54, 50, pal::Grey2, 30, 501);
    draw::Rect(s, 40, 18, 2, 50, pal::Wood);
    draw::Rect(s, 14, 42, 54, 2, pal::Wood);
    // The bulb's light on the wall.
    Mask light(0, 0, kSize, 140);
    light.Poly({92, 14, 100, 14, 164, 140, 28, 140});
    light.FillIf(s, pal::Wood, [](int x, int y) { return (x + y) % 2 == 0; });
    draw::Rect(s, 95, 0, 2, 12, pal::Grey1);
    ODisc(s, 96, 16, 4, 5, pal::Yellow, pal::Outline);
    draw::Px(s, 95, 14, pal::Cream);
    // A paper on the wall: the takings, nothing on it.
    ORect(s, 140, 24, 30, 40, pal::Paper);
    for (int k = 0; k < 4; ++k) draw::Rect(s, 144, 30 + k * 8, 22, 1, pal::Grey3);
    draw::Text(s, 146, 46, "０", Bold(plat::Face::Mincho, 12), pal::Red);

    // The shop keeper, head down on folded arms.
    const Look me = PlayerLook();
    Mask body(40, 90, 120, 60);
    body.Disc(96, 132, 36, 26);
    body.Paint(s, me.top);
    body.FillIf(s, me.topShade, [](int x, int) { return x > 116; });
    Mask apron(40, 90, 120, 60);
    apron.Poly({78, 118, 114, 118, 120, 150, 72, 150});
    apron.Paint(s, me.apron);
    draw::Rect(s, 80, 108, 3, 10, me.apron);
    draw::Rect(s, 109, 108, 3, 10, me.apron);
    // The counter, then the arms lying on it and the head on the arms.
    ORect(s, 0, 140, kSize, 8, pal::WoodLight);
    draw::Rect(s, 0, 149, kSize, kSize - 149, pal::Wood);
    for (int x = 8; x < kSize; x += 16) draw::Rect(s, x, 149, 1, kSize - 149, pal::WoodDark);
    draw::Rect(s, 0, 148, kSize, 1, pal::Outline);
    OCapsule(s, 62, 134, 94, 140, 6, me.skin);
    OCapsule(s, 130, 134, 98, 140, 6, me.skin);
    OCapsule(s, 62, 130, 70, 134, 6, me.top);
    OCapsule(s, 130, 130, 122, 134, 6, me.top);
    Mask head(60, 90, 80, 50);
    head.Disc(96, 122, 20, 17);
    head.Paint(s, me.skin);
    head.FillIf(s, me.hair, [](int, int y) { return y < 128; });
    head.FillIf(s, pal::Wood, [](int x, int y) { return y == 108 && x > 90 && x < 102; });
    head.FillIf(s, me.headband, [](int, int y) { return y >= 120 && y < 125; });
    // Closed, tearful eyes and the tear.
    draw::Rect(s, 86, 132, 5, 1, pal::Ink);
    draw::Rect(s, 101, 132, 5, 1, pal::Ink);
    ODisc(s, 84, 137, 1, 2, pal::SkyLight);
    // Gloom over the head.
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < 14; ++y) draw::Px(s, 82 + k * 14 + int(std::lround(2 * std::sin(y * 0.8))), 82 + y, pal::Purple);
    // The empty bowl, chopsticks across it.
    SmallBowl(s, 166, 134, 14);
    Mask inside(140, 126, 50, 20);
    inside.Disc(166, 134, 12, 3);
    inside.Fill(s, pal::Grey3);
    OCapsule(s, 150, 128, 186, 133, 0, pal::WoodLight);
    OCapsule(s, 152, 131, 188, 130, 0, pal::WoodLight);
    // A thin frame round the picture.
    draw::Frame(s, 0, 0, kSize, kSize, pal::Grey1);
    draw::Frame(s, 1, 1, kSize - 2, kSize - 2, pal::Outline);
}

// The candle of the countdown; `lean` sways the flame, `tall` stretches it.
void DrawCandle(Surface& s, int x, int y, int lean, int tall) {
    ORect(s, x + 12, y + 18, 8, 12, pal::Cream);
    draw::Rect(s, x + 18, y + 18, 2, 12, pal::CreamShade);
    draw::Rect(s, x + 13, y + 18, 2, 4, pal::Paper);
    ORect(s, x + 9, y + 30, 14, 1, pal::Grey1);
    draw::Px(s, x + 16, y + 17, pal::Ink);
    // The flame, outer then inner.
    Mask outer(x, y, 32, 32);
    outer.Disc(x + 16, y + 12, 3, 4);
    outer.Poly({x + 13, y + 11, x + 19, y + 11, x + 16 + lean, y + 11 - tall});
    outer.Fill(s, pal::Orange);
    Mask inner(x, y, 32, 32);
    inner.Disc(x + 16, y + 13, 1, 2);
    inner.Poly({x + 15, y + 12, x + 18, y + 12, x + 16 + lean / 2, y + 12 - tall / 2});
    inner.Fill(s, pal::Yellow);
    draw::Px(s, x + 16, y + 14, pal::Cream);
    // Glow specks.
    draw::Px(s, x + 10 + lean, y + 9, pal::OrangeShade);
    draw::Px(s, x + 22 + lean, y + 11, pal::OrangeShade);
}

}  // namespace

void WriteGameOverPicture(const std::string& dir) {
    WritePictureEditions(dir, "GameOver.bmp", [] {
        Surface pic(kSize, kSize + 32, pal::Black);
        Surface scene(kSize, kSize, pal::Black);
        DrawSlumped(scene);
        plat::Blit(pic, 0, 0, kSize, kSize, scene, 0, 0, plat::Rop::Copy);
        DrawCandle(pic, 0, kSize, -2, 9);
        DrawCandle(pic, 32, kSize, 1, 6);
        return pic;
    });
}

}  // namespace assetgen::scr
