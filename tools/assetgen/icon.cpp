// The desktop icon: a steaming bowl of noodles on the shop's counter under the blue curtain,
// drawn once as a 32 x 32 picture in the style of the game's own sprites (the same bowl and
// toppings the dishes are drawn with) and written at every size the desktop asks for by
// doubling its pixels, so the large icons stay as sharp-edged as the game's pixels on screen.
//
// The icons are not game data: main() writes them only when asked with --icons, into their own
// directory, from which the build installs them under the desktop's icon theme.
#include <stdexcept>
#include <string>

#include "assetgen.h"
#include "palette.h"
#include "platform/platform.h"
#include "platform/png.h"
#include "shop_art.h"

namespace assetgen {
namespace {

constexpr int kBase = 32;

// One wisp of steam rising from the bowl: `x` is its foot's column. It sways one pixel left and
// right as it rises and thins from two pixels to one near the top; its right edge is the shaded
// side, as everything in the shop is lit from the left.
void DrawSteam(plat::Surface& s, int x, int footY, int height, int phase) {
    static const int sway[] = {0, 1, 1, 0, -1, -1};
    for (int i = 0; i < height; ++i) {
        const int y = footY - i;
        const int dx = sway[(i + phase) % 6];
        draw::Px(s, x + dx, y, pal::White);
        if (i < height - 3) draw::Px(s, x + dx + 1, y, pal::Grey3);
    }
}

plat::Surface DrawIcon() {
    plat::Surface s(kBase, kBase, pal::Noren);
    // The curtain: two slits between its three panels, and its dark hem at the top.
    draw::Rect(s, 0, 0, kBase, 2, pal::NorenShade);
    draw::Rect(s, 10, 2, 1, 14, pal::NorenShade);
    draw::Rect(s, 21, 2, 1, 14, pal::NorenShade);
    // The counter the bowl stands on: a lit front edge, the grain, the dark underside.
    draw::Rect(s, 0, 23, kBase, 1, pal::WoodLight);
    draw::Rect(s, 0, 24, kBase, 6, pal::Wood);
    draw::Rect(s, 3, 26, 6, 1, pal::WoodDark);
    draw::Rect(s, 19, 27, 8, 1, pal::WoodDark);
    draw::Rect(s, 0, 30, kBase, 2, pal::WoodDark);

    const shop::Pen pen{s, 0, 0};
    shop::DrawBowl(pen, 16, 16, 12, 4, 9);
    shop::DrawPork(pen, 12, 16, false);
    shop::DrawEgg(pen, 20, 15, false);
    shop::DrawScallions(pen, 16, 18, false);

    DrawSteam(s, 11, 10, 8, 0);
    DrawSteam(s, 16, 9, 9, 3);
    DrawSteam(s, 21, 10, 7, 1);
    return s;
}

plat::Surface Enlarge(const plat::Surface& picture, int factor) {
    plat::Surface big(picture.width * factor, picture.height * factor);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) big.Row(y)[x] = picture.At(x / factor, y / factor);
    return big;
}

}  // namespace

void WriteIcons(const std::string& dir) {
    const plat::Surface icon = DrawIcon();
    for (int size : {32, 64, 128, 256}) {
        const std::string path = dir + "/kelpo-" + std::to_string(size) + ".png";
        if (!plat::WritePng(path, Enlarge(icon, size / kBase))) throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace assetgen
