// The shared colours of every picture the generator draws: one pixel-art style across all
// sheets, warm noodle-shop colours, dark outlines and two or three shades per colour.
// Writers pick from here so the sheets match; add a colour here rather than inventing one
// in a writer.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace assetgen::pal {
using plat::Rgb;

// Outlines and neutrals.
constexpr uint32_t Outline = Rgb(40, 24, 16);      // the dark brown line around every figure
constexpr uint32_t Black = Rgb(0, 0, 0);           // opaque black (in opaque pictures only)
constexpr uint32_t White = Rgb(255, 255, 255);
constexpr uint32_t Ink = Rgb(24, 20, 28);
constexpr uint32_t Grey1 = Rgb(72, 68, 76);
constexpr uint32_t Grey2 = Rgb(128, 124, 132);
constexpr uint32_t Grey3 = Rgb(188, 184, 192);
constexpr uint32_t Paper = Rgb(248, 244, 232);     // balloon and card paper

// Skin (three tones, each with shade and light).
constexpr uint32_t SkinA = Rgb(252, 212, 168), SkinAShade = Rgb(224, 168, 120);
constexpr uint32_t SkinB = Rgb(232, 180, 132), SkinBShade = Rgb(196, 136, 92);
constexpr uint32_t SkinC = Rgb(176, 120, 80), SkinCShade = Rgb(136, 88, 56);
constexpr uint32_t Blush = Rgb(240, 140, 120);

// Hair.
constexpr uint32_t HairBlack = Rgb(36, 32, 40), HairBrown = Rgb(104, 64, 36), HairGrey = Rgb(176, 172, 168);
constexpr uint32_t HairBlond = Rgb(232, 196, 96), HairRed = Rgb(184, 72, 40);

// Clothes (each with a shade).
constexpr uint32_t Red = Rgb(208, 48, 40), RedShade = Rgb(144, 28, 28);
constexpr uint32_t Blue = Rgb(56, 96, 200), BlueShade = Rgb(32, 56, 136);
constexpr uint32_t Green = Rgb(64, 160, 72), GreenShade = Rgb(36, 104, 48);
constexpr uint32_t Yellow = Rgb(248, 208, 64), YellowShade = Rgb(200, 152, 32);
constexpr uint32_t Orange = Rgb(240, 136, 48), OrangeShade = Rgb(184, 88, 28);
constexpr uint32_t Purple = Rgb(136, 72, 168), PurpleShade = Rgb(88, 44, 112);
constexpr uint32_t Pink = Rgb(244, 152, 184), PinkShade = Rgb(200, 100, 136);
constexpr uint32_t Navy = Rgb(40, 44, 88), NavyShade = Rgb(24, 26, 56);
constexpr uint32_t Khaki = Rgb(176, 160, 104), KhakiShade = Rgb(128, 112, 68);
constexpr uint32_t Cream = Rgb(244, 232, 200), CreamShade = Rgb(208, 192, 152);

// The shop: wood, tatami, tiles, noren curtain, steam.
constexpr uint32_t WoodLight = Rgb(212, 160, 96), Wood = Rgb(168, 112, 60), WoodDark = Rgb(112, 68, 36);
constexpr uint32_t Tatami = Rgb(200, 196, 120), TatamiShade = Rgb(164, 160, 92);
constexpr uint32_t Tile = Rgb(220, 212, 196), TileShade = Rgb(184, 176, 160);
constexpr uint32_t Noren = Rgb(48, 64, 128), NorenShade = Rgb(32, 40, 88);
constexpr uint32_t Steel = Rgb(176, 184, 192), SteelShade = Rgb(120, 128, 140);

// Food.
constexpr uint32_t Broth = Rgb(216, 152, 72), BrothShade = Rgb(176, 112, 48);
constexpr uint32_t Noodle = Rgb(252, 232, 160);
constexpr uint32_t Bowl = Rgb(236, 232, 224), BowlShade = Rgb(188, 40, 40);  // white bowl, red rim pattern
constexpr uint32_t Nori = Rgb(32, 56, 40), Egg = Rgb(252, 224, 96), EggWhite = Rgb(252, 248, 240);
constexpr uint32_t Pork = Rgb(200, 120, 96), PorkShade = Rgb(156, 84, 64);
constexpr uint32_t Scallion = Rgb(96, 184, 72);
constexpr uint32_t Melon = Rgb(56, 136, 56), MelonStripe = Rgb(24, 72, 32), MelonRed = Rgb(232, 56, 64);

// Sky, sea, sand (the beach and the story pictures).
constexpr uint32_t Sky = Rgb(120, 184, 240), SkyLight = Rgb(184, 220, 248);
constexpr uint32_t Sea = Rgb(40, 112, 200), SeaLight = Rgb(88, 160, 224);
constexpr uint32_t Sand = Rgb(240, 216, 152), SandShade = Rgb(212, 184, 120);
constexpr uint32_t Night = Rgb(24, 28, 64);

}  // namespace assetgen::pal
