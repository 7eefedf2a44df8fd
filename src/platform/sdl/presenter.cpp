// Puts the window surface on the screen (see presenter.h).
#include "platform/sdl/presenter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sdl/renderer_choice.h"

namespace sdl {
namespace {

// Keeps a copy of the last presented frame and uses it to find which rows of the noted rectangles
// really changed. Those rows go into one streaming texture, which is then drawn to the renderer,
// in parts or whole, and shown. Open has to succeed before Present does anything, and SetOverlay
// only prepares a second texture that the next Present draws on top.
constexpr int kW = plat::kClientWidth;
constexpr int kH = plat::kClientHeight;

}  // namespace

bool Presenter::Open(SDL_Window* window, const std::string& named, std::string& error) {
    window_ = window;
    renderer_ = CreateChosenRenderer(window, named, why_);
    if (renderer_) texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
    if (!renderer_ || !texture_) {
        // The reason is copied before Close, whose SDL calls could replace SDL's last error.
        // Without a renderer, why_ already holds it.
        error = renderer_ ? SDL_GetError() : why_;
        Close();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) name_ = info.name;
    glRenderer_ = GlRendererOf(renderer_);
    keepsPicture_ = name_ == "software";
    // This copy does not describe the screen yet, so the first Present has to be a whole one,
    // which fills the copy and the texture together.
    shown_ = plat::Surface(kW, kH, 0);
    const char* check = SDL_getenv("KELPO_PRESENT_CHECK");
    checkEveryPresent_ = check && *check;
    return true;
}

// The pixels are copied into a texture here, so `picture` need not outlive the call. The old
// texture goes first, so a null or empty picture simply takes the overlay away.
void Presenter::SetOverlay(const plat::Surface* picture, int x, int y) {
    if (overlay_) SDL_DestroyTexture(overlay_);
    overlay_ = nullptr;
    if (!picture || !renderer_ || picture->Empty()) return;
    overlay_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, picture->width,
                                 picture->height);
    if (!overlay_) return;
    SDL_UpdateTexture(overlay_, nullptr, picture->pixels.data(), int(picture->width * sizeof(uint32_t)));
    overlayAt_ = SDL_Rect{x, y, picture->width, picture->height};
}

// Textures go before the renderer, because destroying a renderer frees its textures too. The
// pointers are cleared, so a second Close does nothing.
void Presenter::Close() {
    if (overlay_) SDL_DestroyTexture(overlay_);
    overlay_ = nullptr;
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
}

// For example, an output of 1920 x 1080 gives scale 3, a picture of 1536 x 864 and its corner at
// (192, 108).
SDL_Rect Presenter::PictureRect(int outputW, int outputH) {
    SDL_Rect r{0, 0, kW, kH};
    const int scale = std::min(outputW / kW, outputH / kH);
    if (scale >= 1) {
        r.w = kW * scale;
        r.h = kH * scale;
    } else if (int64_t(outputW) * kH <= int64_t(outputH) * kW) {
        // The width is the tighter side: 400 x 288 gives a picture of 400 x 225 at y = 31. The
        // products are 64-bit so that they cannot overflow, and the size never falls below 1.
        r.w = std::max(outputW, 1);
        r.h = std::max(int(int64_t(outputW) * kH / kW), 1);
    } else {
        r.h = std::max(outputH, 1);
        r.w = std::max(int(int64_t(outputH) * kW / kH), 1);
    }
    r.x = (outputW - r.w) / 2;
    r.y = (outputH - r.h) / 2;
    return r;
}

bool Presenter::Present(const plat::Surface& frame, const plat::WindowChanges& changes, bool whole) {
    if (!renderer_ || frame.width != kW || frame.height != kH) return false;
    const size_t rowBytes = size_t(kW) * sizeof(uint32_t);
    const int pitch = int(rowBytes);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Rect at = PictureRect(outW, outH);
    const int scale = at.w / kW;

    // The rows of each noted rectangle that differ from what is on the screen.
    SDL_Rect changed[plat::WindowChanges::kMax];
    int count = 0;
    if (!whole) {
        for (int i = 0; i < changes.count; ++i) {
            const plat::Rect& r = changes.rects[i];
            const size_t bytes = size_t(r.w) * sizeof(uint32_t);
            int first = -1, last = -1;
            for (int y = r.y; y < r.y + r.h; ++y) {
                // Rows are not clipped, so each noted rectangle must lie inside the window.
                // Updating the copy while comparing means a later overlapping rectangle finds the
                // shared rows equal and does not count them again.
                uint32_t* was = shown_.Row(y) + r.x;
                const uint32_t* now = frame.Row(y) + r.x;
                if (std::memcmp(was, now, bytes) == 0) continue;
                std::memcpy(was, now, bytes);
                if (first < 0) first = y;
                last = y;
            }
            // One span covers the first to the last differing row, with equal rows between them
            // included: differences in rows 104 and 110 give y = 104 and a height of 7.
            if (first >= 0) changed[count++] = SDL_Rect{r.x, first, r.w, last - first + 1};
        }
        if (count == 0) return false;
        for (int i = 0; i < count; ++i) {
            const SDL_Rect& c = changed[i];
            // The source starts at the rectangle's first pixel, but the pitch stays that of a full
            // frame row.
            SDL_UpdateTexture(texture_, &c, frame.Row(c.y) + c.x, pitch);
            pixelsUploaded_ += long(c.w) * c.h;
        }
    } else {
        std::memcpy(shown_.pixels.data(), frame.pixels.data(), rowBytes * size_t(kH));
        SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), pitch);
        pixelsUploaded_ += long(kW) * kH;
    }

    // A whole present also follows any change of the output's size (the backend sees the resize
    // and asks for one, but the size may change in between), and a fractional picture is always
    // drawn whole.
    // While the indicator shows, every present draws the whole picture and the indicator over
    // it, so no part of the picture is ever left under an old indicator.
    if (whole || overlay_ || !keepsPicture_ || scale < 1 || at.w != scale * kW) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &at);
        // Below scale 1 the integer scale is 0 and the indicator would have no size, so it is left
        // out.
        if (overlay_ && scale >= 1) {
            const SDL_Rect to{at.x + overlayAt_.x * scale, at.y + overlayAt_.y * scale, overlayAt_.w * scale,
                              overlayAt_.h * scale};
            SDL_RenderCopy(renderer_, overlay_, nullptr, &to);
        }
    } else {
        // Everything outside these rectangles stays as the previous present left it, which is why
        // this branch needs a target that keeps its pixels.
        for (int i = 0; i < count; ++i) {
            const SDL_Rect& c = changed[i];
            const SDL_Rect to{at.x + c.x * scale, at.y + c.y * scale, c.w * scale, c.h * scale};
            SDL_RenderCopy(renderer_, texture_, &c, &to);
        }
    }
    // The picture is read back before SDL_RenderPresent, after which the back buffer may be
    // undefined. The indicator would count as a difference, so the check waits until it is gone.
    if (checkEveryPresent_ && !overlay_) CheckPicture(frame, at);
    SDL_RenderPresent(renderer_);
    ++presents_;
    return true;
}

void Presenter::CheckPicture(const plat::Surface& frame, const SDL_Rect& at) {
    const int scale = at.w / kW;
    if (scale < 1 || at.w != scale * kW) return;
    std::vector<uint32_t> back(size_t(at.w) * size_t(at.h));
    if (SDL_RenderReadPixels(renderer_, &at, SDL_PIXELFORMAT_RGB888, back.data(), at.w * int(sizeof(uint32_t))) != 0) {
        std::fprintf(stderr, "kelpo: present check: cannot read the picture back: %s\n", SDL_GetError());
        ++mismatches_;
        return;
    }
    long differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Only the top left pixel of each scaled block is compared: at scale 3, frame pixel
            // (10, 5) is read at (30, 15). The mask drops the unused top byte.
            const uint32_t seen = back[size_t(y * scale) * size_t(at.w) + size_t(x * scale)] & 0xFFFFFFu;
            if (seen != (frame.At(x, y) & 0xFFFFFFu)) ++differ;
        }
    if (differ) {
        ++mismatches_;
        std::fprintf(stderr, "kelpo: present check: %ld pixels differ at present %ld\n", differ, presents_ + 1);
    }
}

}  // namespace sdl
