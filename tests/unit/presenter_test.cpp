// How the desktop window's picture is laid out and kept: the changed rectangles scaled onto the
// output (clipped to the picture, moved by the bars), the bars around the picture, and the
// window's own image after presents of changed parts, with the indicator over it and after a
// resize (SDL's dummy video driver, whose window image is a plain XRGB8888 surface in memory).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/presenter.h"

namespace {

constexpr int kW = plat::kClientWidth, kH = plat::kClientHeight;

std::string Show(const SDL_Rect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d %dx%d)", r.x, r.y, r.w, r.h);
    return text;
}

bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST(PresenterLayout, ChangedRectanglesAreClippedScaledAndMovedByTheBars) {
    struct Case {
        int outW, outH;  // the window's size in pixels
        SDL_Rect changed;
        SDL_Rect sent;
    };
    const Case cases[] = {
        // A window of exactly three times the picture: no bars.
        {1536, 864, {0, 0, kW, kH}, {0, 0, 1536, 864}},
        {1536, 864, {10, 20, 30, 40}, {30, 60, 90, 120}},
        {1536, 864, {511, 287, 1, 1}, {1533, 861, 3, 3}},
        // Clipped at the picture's edges: right and bottom, left and top.
        {1536, 864, {500, 280, 20, 20}, {1500, 840, 36, 24}},
        {1536, 864, {-5, -3, 10, 10}, {0, 0, 15, 21}},
        // Nothing of it in the picture: nothing sent.
        {1536, 864, {kW, 0, 10, 10}, {0, 0, 0, 0}},
        {1536, 864, {0, -10, 10, 10}, {0, 0, 0, 0}},
        {1536, 864, {5, 5, 0, 7}, {0, 0, 0, 0}},
        // Fullscreen on 1280 x 1024: scale 2, bars of 128 left and right, 224 above and below.
        {1280, 1024, {0, 0, kW, kH}, {128, 224, 1024, 576}},
        {1280, 1024, {10, 20, 30, 40}, {148, 264, 60, 80}},
        {1280, 1024, {500, 280, 20, 20}, {1128, 784, 24, 16}},
        {1280, 1024, {-4, 0, 8, 1}, {128, 224, 8, 2}},
        // 3840 x 2160: scale 7, an odd offset each way.
        {3840, 2160, {0, 0, kW, kH}, {128, 72, 3584, 2016}},
        {3840, 2160, {1, 1, 2, 2}, {135, 79, 14, 14}},
        // A window dragged a little larger than twice the picture: scale 2, centred.
        {1031, 580, {0, 0, 1, 1}, {3, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        const SDL_Rect at = sdl::Presenter::PictureRect(c.outW, c.outH);
        const SDL_Rect sent = sdl::ScaledRect(c.changed, at, at.w / kW);
        EXPECT_TRUE(Same(sent, c.sent)) << c.outW << "x" << c.outH << " " << Show(c.changed) << ": " << Show(sent)
                                        << ", want " << Show(c.sent);
    }
}

TEST(PresenterLayout, TheBarsSurroundThePictureAndNothingElse) {
    struct Case {
        int outW, outH;
        std::vector<SDL_Rect> bars;
    };
    const Case cases[] = {
        {1024, 576, {}},
        {1280, 1024, {{0, 0, 1280, 224}, {0, 800, 1280, 224}, {0, 224, 128, 576}, {1152, 224, 128, 576}}},
        {1101, 576, {{0, 0, 38, 576}, {1062, 0, 39, 576}}},  // an odd width: the right bar is the wider
        {1024, 600, {{0, 0, 1024, 12}, {0, 588, 1024, 12}}},
        {3840, 2160, {{0, 0, 3840, 72}, {0, 2088, 3840, 72}, {0, 72, 128, 2016}, {3712, 72, 128, 2016}}},
    };
    for (const Case& c : cases) {
        SDL_Rect bars[4];
        const int count = sdl::BarRects(sdl::Presenter::PictureRect(c.outW, c.outH), c.outW, c.outH, bars);
        ASSERT_EQ(count, int(c.bars.size())) << c.outW << "x" << c.outH;
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(Same(bars[i], c.bars[size_t(i)]))
                << c.outW << "x" << c.outH << " bar " << i << ": " << Show(bars[i]) << ", want " << Show(c.bars[size_t(i)]);
    }
}

// A window of SDL's dummy driver, presented by the software choice: the window's own image.
class PresenterWindowImage : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window_ = SDL_CreateWindow("Kelpo", 0, 0, kW * 2, kH * 2, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        std::string error;
        ASSERT_TRUE(presenter_.Open(window_, "software", error)) << error;
        ASSERT_EQ(presenter_.renderer(), nullptr) << "the software choice draws on the window's image";
        for (int i = 0; i < kW * kH; ++i) frame_.pixels[size_t(i)] = (uint32_t(i) * 2654435761u) & 0xFFFFFFu;
    }
    void TearDown() override {
        presenter_.Close();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Changes the frame inside `r` and notes it, as the game's drawing does.
    void Draw(int x, int y, int w, int h, uint32_t colour) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) frame_.pixels[size_t(j) * kW + size_t(i)] = colour;
        changes_.rects[changes_.count++] = plat::Rect{x, y, w, h};
    }
    bool PresentChanges() {
        const bool presented = presenter_.Present(frame_, changes_, false);
        changes_.count = 0;
        return presented;
    }

    // Where the window's image differs from the frame scaled by the largest whole number, black
    // bars around it and `overlay` at (ox, oy) over it: the first such pixel, or "" when none.
    std::string FirstDifference(const plat::Surface* overlay = nullptr, int ox = 0, int oy = 0) {
        SDL_Surface* image = SDL_GetWindowSurface(window_);
        if (!image || image->format->format != SDL_PIXELFORMAT_RGB888) return "no XRGB8888 window image";
        const int scale = std::min(image->w / kW, image->h / kH);
        const int left = (image->w - kW * scale) / 2, top = (image->h - kH * scale) / 2;
        for (int y = 0; y < image->h; ++y)
            for (int x = 0; x < image->w; ++x) {
                const int cx = x - left < 0 ? -1 : (x - left) / scale, cy = y - top < 0 ? -1 : (y - top) / scale;
                uint32_t want = 0;
                if (cx >= 0 && cy >= 0 && cx < kW && cy < kH) {
                    want = frame_.At(cx, cy);
                    if (overlay && cx >= ox && cy >= oy && cx < ox + overlay->width && cy < oy + overlay->height)
                        want = overlay->At(cx - ox, cy - oy);
                }
                const uint32_t seen =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(image->pixels) + size_t(y) * image->pitch)[x];
                if ((seen & 0xFFFFFFu) != want)
                    return "at " + std::to_string(x) + "," + std::to_string(y) + " of " + std::to_string(image->w) + "x" +
                           std::to_string(image->h);
            }
        return "";
    }

    SDL_Window* window_ = nullptr;
    sdl::Presenter presenter_;
    plat::Surface frame_{kW, kH, 0};
    plat::WindowChanges changes_;
};

TEST_F(PresenterWindowImage, ChangedPartsAddUpToTheFrameAndOnlyTheyAreSent) {
    ASSERT_TRUE(presenter_.Present(frame_, changes_, true));
    EXPECT_EQ(FirstDifference(), "");
    Draw(0, 0, 3, 2, 0x112233);      // the corner
    Draw(500, 280, 12, 8, 0x445566);  // the far corner
    Draw(100, 50, 40, 30, 0x778899);
    ASSERT_TRUE(PresentChanges());
    EXPECT_EQ(FirstDifference(), "");
    ASSERT_EQ(presenter_.lastSent().size(), 3u);
    EXPECT_TRUE(Same(presenter_.lastSent()[1], SDL_Rect{500, 280, 12, 8}));
    // The same pixels drawn again: nothing to present.
    Draw(100, 50, 40, 30, 0x778899);
    EXPECT_FALSE(PresentChanges());
}

TEST_F(PresenterWindowImage, TheIndicatorShowsOverChangesAndGoes) {
    plat::Surface indicator(60, 22, 0x202020);
    presenter_.SetOverlay(&indicator, 8, 8);
    ASSERT_TRUE(presenter_.Present(frame_, changes_, true));
    EXPECT_EQ(FirstDifference(&indicator, 8, 8), "");
    Draw(0, 0, 40, 40, 0xABCDEF);  // partly under the indicator
    ASSERT_TRUE(PresentChanges());
    EXPECT_EQ(FirstDifference(&indicator, 8, 8), "");
    presenter_.SetOverlay(nullptr, 0, 0);
    ASSERT_TRUE(presenter_.Present(frame_, changes_, true));
    EXPECT_EQ(FirstDifference(), "");
}

TEST_F(PresenterWindowImage, APresentAfterAResizeDrawsItAllWithBars) {
    ASSERT_TRUE(presenter_.Present(frame_, changes_, true));
    SDL_SetWindowSize(window_, 1280, 1024);
    // The image is made anew; the caller has not yet seen the resize and asks for a part only.
    Draw(10, 10, 4, 4, 0xFEDCBA);
    ASSERT_TRUE(PresentChanges());
    EXPECT_EQ(FirstDifference(), "");
    int w = 0, h = 0;
    ASSERT_TRUE(presenter_.OutputSize(w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);
}

}  // namespace
