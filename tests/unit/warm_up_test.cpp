// The idle warm-up's work is the work a later draw would do: after it, the faces are open and
// the glyphs of a height drawn before are in the cache, so a draw opens nothing and renders only
// the characters it meets for the first time; the large surfaces' memory is made resident
// without a pixel changing.
#include <gtest/gtest.h>

#include <thread>

#include "platform/platform.h"
#include "platform/warm_up.h"

namespace {

// Every step of the text warm-up, waiting (a yield at a time) while fontconfig starts on its
// thread; bounded, so a warm-up that never ends fails instead of hanging.
void WarmTextFully() {
    for (long i = 0; i < 10'000'000; ++i) {
        if (plat::WarmTextStep()) continue;
        if (plat::TextCacheCountsNow().facesOpened >= 2) return;
        std::this_thread::yield();
    }
    FAIL() << "the text warm-up did not end";
}

const plat::Font kCard{plat::Face::Mincho, 40, 400, false};

TEST(WarmUp, AWarmedTextLayerOpensNoFaceAndRendersEachCharacterOnce) {
    plat::ForgetTextCaches();
    WarmTextFully();
    const plat::TextCacheCounts warmed = plat::TextCacheCountsNow();
    EXPECT_GE(warmed.facesOpened, 2);  // both fixed faces, before anything was drawn

    plat::Surface s(512, 288);
    plat::DrawText(s, 0, 0, "8 \x8c\x8e 1 \x93\xfa", kCard, 0xFFFFFF);  // "8 月 1 日": 5 characters
    const plat::TextCacheCounts drawn = plat::TextCacheCountsNow();
    EXPECT_EQ(drawn.facesOpened, warmed.facesOpened);
    EXPECT_EQ(drawn.glyphsRendered, warmed.glyphsRendered + 5);

    plat::DrawText(s, 100, 100, "1 \x93\xfa 8", kCard, 0xFFFFFF);  // the same characters again
    EXPECT_EQ(plat::TextCacheCountsNow().glyphsRendered, drawn.glyphsRendered);

    // The height has now been drawn: the warm-up renders its printable single bytes, and a draw
    // of any of them renders nothing more.
    while (plat::WarmTextStep()) {
    }
    const long before = plat::TextCacheCountsNow().glyphsRendered;
    EXPECT_GT(before, drawn.glyphsRendered);
    plat::DrawText(s, 0, 200, "Day 31 ~ {Kelpo}", kCard, 0xFFFFFF);
    EXPECT_EQ(plat::TextCacheCountsNow().glyphsRendered, before);
}

TEST(WarmUp, ATextTheGameExpectsIsRenderedAheadAtAHeightNeverDrawn) {
    plat::ForgetTextCaches();
    plat::ExpectText(kCard, "8 \x8c\x8e 1 \x93\xfa");  // "8 月 1 日"
    plat::ExpectText(kCard, "");                       // nothing to render: taken and dropped
    plat::ExpectText({plat::Face::Gothic, 31, 400, false}, "\x93\xfa\x82\xa0");  // "日あ" at another face
    WarmTextFully();
    while (plat::WarmTextStep()) {
    }
    const long warmed = plat::TextCacheCountsNow().glyphsRendered;
    plat::Surface s(512, 288);
    plat::DrawText(s, 0, 0, "8 \x8c\x8e 31 \x93\xfa", kCard, 0xFFFFFF);
    plat::DrawText(s, 0, 100, "\x82\xa0\x93\xfa Ag", {plat::Face::Gothic, 31, 400, false}, 0xFFFFFF);
    EXPECT_EQ(plat::TextCacheCountsNow().glyphsRendered, warmed);  // each glyph, and the single bytes, were ready

    // Forgetting the caches forgets what was expected: nothing is rendered ahead then.
    plat::ExpectText(kCard, "\x8c\x8e");
    plat::ForgetTextCaches();
    WarmTextFully();
    while (plat::WarmTextStep()) {
    }
    const long fresh = plat::TextCacheCountsNow().glyphsRendered;
    plat::DrawText(s, 0, 0, "\x8c\x8e", kCard, 0xFFFFFF);
    EXPECT_EQ(plat::TextCacheCountsNow().glyphsRendered, fresh + 1);
}

TEST(WarmUp, TextDrawnWarmOrColdIsTheSame) {
    // Heights drawn in another order, with the warm-up between: every glyph is rendered at its
    // own height and style whatever the face was last set to.
    const plat::Font fonts[] = {{plat::Face::Mincho, 25, 400, false}, kCard, {plat::Face::Mincho, 25, 900, true},
                                {plat::Face::Gothic, 25, 400, false}, {plat::Face::Mincho, 20, 400, false}};
    const char* const text = "\x96\xda\x95\x57\x8b\xe0\x8a\x7a  200000 \x89\x7e Ag";  // "目標金額  200000 円 Ag"
    auto draw = [&](bool reversed) {
        plat::Surface scratch(64, 64);
        if (reversed)  // every height made first, the face then set to each in turn
            for (const plat::Font& f : fonts) plat::DrawText(scratch, 0, 0, "x", f, 0xFFFFFF);
        std::vector<plat::Surface> out;
        for (size_t i = 0; i < std::size(fonts); ++i) {
            const plat::Font& f = fonts[reversed ? std::size(fonts) - 1 - i : i];
            plat::Surface s(512, 64);
            plat::DrawText(s, 3, 5, text, f, 0xFFFFFF);
            out.push_back(s);
        }
        if (reversed) std::reverse(out.begin(), out.end());
        return out;
    };
    plat::ForgetTextCaches();
    const auto cold = draw(false);
    plat::ForgetTextCaches();
    WarmTextFully();
    const auto warm = draw(true);
    for (size_t i = 0; i < cold.size(); ++i) EXPECT_TRUE(cold[i].pixels == warm[i].pixels) << "font " << i;
}

TEST(WarmUp, ALargeSurfaceIsMadeResidentWithItsPixelsAsTheyWere) {
    while (plat::WarmStoresStep()) {
    }
    const size_t before = plat::ResidentAheadBytes();
    plat::Surface sheet(1024, 1152);
    auto pixel = [](size_t i) { return (uint32_t(i) * 2654435761u & 0xFFFFFFu) | 1u; };  // never 0
    for (size_t i = 0; i < sheet.pixels.size(); ++i) sheet.pixels[i] = pixel(i);
    const plat::Surface copy = sheet;  // a copy is a large store too
    int steps = 0;
    while (plat::WarmStoresStep()) ++steps;
    EXPECT_GE(steps, int(2 * sheet.pixels.size() * 4 / plat::kResidentStepBytes));
    EXPECT_EQ(plat::ResidentAheadBytes(), before + 2 * sheet.pixels.size() * 4);
    for (size_t i = 0; i < sheet.pixels.size(); ++i) {
        ASSERT_EQ(sheet.pixels[i], pixel(i)) << i;
        ASSERT_EQ(copy.pixels[i], pixel(i)) << i;
    }
}

}  // namespace
