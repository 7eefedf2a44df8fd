// Puts the window surface on the screen (see presenter.h).
#include "platform/sdl/presenter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sdl/renderer_choice.h"

namespace sdl {
namespace {

constexpr int kW = plat::kClientWidth;
constexpr int kH = plat::kClientHeight;
constexpr SDL_Rect kClient{0, 0, kW, kH};

// Whether the window's image is one the presenter can write: XRGB8888 as it is, any other
// format of 2 to 4 bytes a pixel through SDL_ConvertPixels. A palette it cannot.
bool Writable(const SDL_PixelFormat* format) {
    return format && !SDL_ISPIXELFORMAT_INDEXED(format->format) && format->BytesPerPixel >= 2 &&
           format->BytesPerPixel <= 4;
}

// Writes the pixels of `src` inside `from` into `out` as scale x scale squares, the first at
// output position (toX, toY): each row is widened once, into the image (XRGB8888) or through
// `row` and a conversion (any other format), and the scale - 1 rows below are copies of it. The
// caller has clipped `from` to `src` and the squares to `out`.
void PutScaled(SDL_Surface* out, const plat::Surface& src, const SDL_Rect& from, int toX, int toY, int scale,
               std::vector<uint32_t>& row) {
    const Uint32 format = out->format->format;
    const bool direct = format == SDL_PIXELFORMAT_RGB888;
    const int width = from.w * scale;
    const size_t rowBytes = size_t(width) * out->format->BytesPerPixel;
    if (!direct) row.resize(size_t(width));
    for (int y = 0; y < from.h; ++y) {
        auto* first = static_cast<uint8_t*>(out->pixels) + size_t(toY + y * scale) * size_t(out->pitch) +
                      size_t(toX) * out->format->BytesPerPixel;
        uint32_t* put = direct ? reinterpret_cast<uint32_t*>(first) : row.data();
        const uint32_t* take = src.Row(from.y + y) + from.x;
        if (scale == 1) {
            std::memcpy(put, take, size_t(width) * sizeof(uint32_t));
        } else {
            for (int x = 0; x < from.w; ++x)
                for (int k = 0; k < scale; ++k) *put++ = take[x];
        }
        if (!direct)
            SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_RGB888, row.data(), int(size_t(width) * sizeof(uint32_t)),
                              format, first, out->pitch);
        for (int k = 1; k < scale; ++k) std::memcpy(first + size_t(k) * size_t(out->pitch), first, rowBytes);
    }
}

}  // namespace

SDL_Rect ScaledRect(const SDL_Rect& r, const SDL_Rect& picture, int scale) {
    SDL_Rect inside{};
    if (scale < 1 || !SDL_IntersectRect(&r, &kClient, &inside)) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{picture.x + inside.x * scale, picture.y + inside.y * scale, inside.w * scale, inside.h * scale};
}

int BarRects(const SDL_Rect& picture, int outputW, int outputH, SDL_Rect bars[4]) {
    const int top = std::clamp(picture.y, 0, outputH);
    const int bottom = std::clamp(picture.y + picture.h, top, outputH);
    const int left = std::clamp(picture.x, 0, outputW);
    const int right = std::clamp(picture.x + picture.w, left, outputW);
    const SDL_Rect all[4] = {{0, 0, outputW, top},
                             {0, bottom, outputW, outputH - bottom},
                             {0, top, left, bottom - top},
                             {right, top, outputW - right, bottom - top}};
    int count = 0;
    for (const SDL_Rect& bar : all)
        if (bar.w > 0 && bar.h > 0) bars[count++] = bar;
    return count;
}

bool Presenter::Open(SDL_Window* window, const std::string& named, std::string& error, PresentChecks checks) {
    window_ = window;
    renderer_ = CreateChosenRenderer(window, named, checks.glForcedSoftware, why_);
    if (!renderer_) {
        error = why_;
        Close();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) name_ = info.name;
    if (name_ == "software") {
        // The choice said software: the window's own image is drawn on instead of through SDL's
        // software renderer, whose present sends the whole window every time. The renderer made
        // that image (with framebuffer acceleration off, renderer_choice.h) and leaves it to the
        // window. An image the presenter cannot write keeps the renderer.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        surface_ = SDL_GetWindowSurface(window);
        if (!surface_ || !Writable(surface_->format)) {
            surface_ = nullptr;
            std::string ignored;
            renderer_ = CreateChosenRenderer(window, "software", checks.glForcedSoftware, ignored);
            if (!renderer_) {
                error = SDL_GetError();
                Close();
                return false;
            }
        }
    }
    if (renderer_) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
        if (!texture_) {
            error = SDL_GetError();
            Close();
            return false;
        }
        glRenderer_ = GlRendererOf(renderer_);
        keepsPicture_ = name_ == "software";
    } else {
        surfaceW_ = surface_->w;
        surfaceH_ = surface_->h;
        surfaceLost_ = false;
        windowId_ = SDL_GetWindowID(window);
        SDL_AddEventWatch(WatchResize, this);
        watching_ = true;
    }
    shown_ = plat::Surface(kW, kH, 0);
    checkEveryPresent_ = checks.everyPresent;
    return true;
}

// SDL makes the window's image anew when it reports a new size (SDL_WINDOWEVENT_SIZE_CHANGED,
// pushed as it reads the window system's events): the next present must draw all of it, even
// one that comes before the backend has seen the event.
int SDLCALL Presenter::WatchResize(void* self, SDL_Event* event) {
    auto* presenter = static_cast<Presenter*>(self);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        event->window.windowID == presenter->windowId_)
        presenter->surfaceLost_ = true;
    return 1;
}

void Presenter::SetOverlay(const plat::Surface* picture, int x, int y) {
    if (overlay_) SDL_DestroyTexture(overlay_);
    overlay_ = nullptr;
    overlayPicture_ = plat::Surface();
    if (!picture || picture->Empty()) return;
    overlayPicture_ = *picture;
    overlayAt_ = SDL_Rect{x, y, picture->width, picture->height};
    if (!renderer_) return;
    overlay_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, picture->width,
                                 picture->height);
    if (overlay_)
        SDL_UpdateTexture(overlay_, nullptr, picture->pixels.data(), int(picture->width * sizeof(uint32_t)));
}

void Presenter::Close() {
    if (watching_) SDL_DelEventWatch(WatchResize, this);
    watching_ = false;
    surface_ = nullptr;  // the window's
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

bool Presenter::OutputSize(int& w, int& h) const {
    if (renderer_) return SDL_GetRendererOutputSize(renderer_, &w, &h) == 0;
    if (!window_ || !surface_) return false;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return w > 0 && h > 0;
}

void Presenter::FindChangedRows(const plat::Surface& frame, const plat::WindowChanges& changes) {
    for (int i = 0; i < changes.count; ++i) {
        const SDL_Rect noted{changes.rects[i].x, changes.rects[i].y, changes.rects[i].w, changes.rects[i].h};
        SDL_Rect r{};
        if (!SDL_IntersectRect(&noted, &kClient, &r)) continue;
        const size_t bytes = size_t(r.w) * sizeof(uint32_t);
        int first = -1, last = -1;
        for (int y = r.y; y < r.y + r.h; ++y) {
            uint32_t* was = shown_.Row(y) + r.x;
            const uint32_t* now = frame.Row(y) + r.x;
            if (std::memcmp(was, now, bytes) == 0) continue;
            std::memcpy(was, now, bytes);
            if (first < 0) first = y;
            last = y;
        }
        if (first >= 0) lastSent_.push_back(SDL_Rect{r.x, first, r.w, last - first + 1});
    }
}

bool Presenter::Present(const plat::Surface& frame, const plat::WindowChanges& changes, bool whole) {
    if (!window_ || (!renderer_ && !surface_) || frame.width != kW || frame.height != kH) return false;
    if (!renderer_) {
        // Cheap while the image is valid; after a resize, the new image.
        SDL_Surface* out = SDL_GetWindowSurface(window_);
        if (!out || !Writable(out->format)) {
            surfaceLost_ = true;  // all of it once there is an image again
            return false;
        }
        if (surfaceLost_.exchange(false) || out != surface_ || out->w != surfaceW_ || out->h != surfaceH_) whole = true;
        surface_ = out;
        surfaceW_ = out->w;
        surfaceH_ = out->h;
    }
    lastSent_.clear();
    if (whole) {
        std::memcpy(shown_.pixels.data(), frame.pixels.data(), size_t(kW) * kH * sizeof(uint32_t));
        lastSent_.push_back(kClient);
    } else {
        FindChangedRows(frame, changes);
        if (lastSent_.empty()) return false;
    }
    for (const SDL_Rect& r : lastSent_) pixelsUploaded_ += long(r.w) * r.h;
    const bool presented = renderer_ ? PresentToRenderer(frame, whole) : PresentToWindowSurface(frame, whole);
    if (presented) ++presents_;
    return presented;
}

bool Presenter::PresentToWindowSurface(const plat::Surface& frame, bool whole) {
    SDL_Surface* out = surface_;
    const SDL_Rect at = PictureRect(out->w, out->h);
    const int scale = at.w / kW;
    const Uint32 black = SDL_MapRGB(out->format, 0, 0, 0);
    SDL_Rect bars[4];
    if (scale < 1 || at.w != scale * kW) {
        // A window smaller than the picture (only a window manager makes one): all of it,
        // shrunk by SDL, without the indicator.
        const int barCount = BarRects(at, out->w, out->h, bars);
        SDL_FillRects(out, bars, barCount, black);
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame.pixels.data()), kW, kH, 32,
                                                              int(kW * sizeof(uint32_t)), SDL_PIXELFORMAT_RGB888);
        if (src) SDL_BlitScaled(src, nullptr, out, const_cast<SDL_Rect*>(&at));
        SDL_FreeSurface(src);
        return SDL_UpdateWindowSurface(window_) == 0;
    }
    if (whole) SDL_FillRects(out, bars, BarRects(at, out->w, out->h, bars), black);
    const bool locked = SDL_MUSTLOCK(out) && SDL_LockSurface(out) == 0;
    for (const SDL_Rect& r : lastSent_) PutScaled(out, frame, r, at.x + r.x * scale, at.y + r.y * scale, scale, row_);
    // A change under the indicator has just covered part of it: it is drawn again over the
    // picture (where nothing changed it is already there, so no more is sent).
    if (!overlayPicture_.Empty()) DrawOverlayInto(out, at, scale);
    if (locked) SDL_UnlockSurface(out);
    scaled_.clear();
    if (whole) {
        scaled_.push_back(SDL_Rect{0, 0, out->w, out->h});
    } else {
        for (const SDL_Rect& r : lastSent_) scaled_.push_back(ScaledRect(r, at, scale));
    }
    if (checkEveryPresent_) {
        std::vector<uint32_t> seen(size_t(out->w) * size_t(out->h));
        if (SDL_ConvertPixels(out->w, out->h, out->format->format, out->pixels, out->pitch, SDL_PIXELFORMAT_RGB888,
                              seen.data(), int(out->w * sizeof(uint32_t))) == 0) {
            CheckOutput(frame, seen, out->w, out->h, out->format);
        } else {
            std::fprintf(stderr, "kelpo: present check: cannot read the window's image: %s\n", SDL_GetError());
            ++mismatches_;
        }
    }
    if (SDL_UpdateWindowSurfaceRects(window_, scaled_.data(), int(scaled_.size())) != 0) {
        surfaceLost_ = true;
        return false;
    }
    return true;
}

void Presenter::DrawOverlayInto(SDL_Surface* out, const SDL_Rect& at, int scale) {
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&overlayAt_, &kClient, &inside)) return;
    const SDL_Rect from{inside.x - overlayAt_.x, inside.y - overlayAt_.y, inside.w, inside.h};
    PutScaled(out, overlayPicture_, from, at.x + inside.x * scale, at.y + inside.y * scale, scale, row_);
}

bool Presenter::PresentToRenderer(const plat::Surface& frame, bool whole) {
    const int pitch = int(size_t(kW) * sizeof(uint32_t));
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Rect at = PictureRect(outW, outH);
    const int scale = at.w / kW;
    if (whole) {
        SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), pitch);
    } else {
        for (const SDL_Rect& c : lastSent_) SDL_UpdateTexture(texture_, &c, frame.Row(c.y) + c.x, pitch);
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
        if (overlay_ && scale >= 1) {
            const SDL_Rect to{at.x + overlayAt_.x * scale, at.y + overlayAt_.y * scale, overlayAt_.w * scale,
                              overlayAt_.h * scale};
            SDL_RenderCopy(renderer_, overlay_, nullptr, &to);
        }
    } else {
        for (const SDL_Rect& c : lastSent_) {
            const SDL_Rect to{at.x + c.x * scale, at.y + c.y * scale, c.w * scale, c.h * scale};
            SDL_RenderCopy(renderer_, texture_, &c, &to);
        }
    }
    if (checkEveryPresent_) {
        std::vector<uint32_t> seen(size_t(outW) * size_t(outH));
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, seen.data(),
                                 int(outW * sizeof(uint32_t))) == 0) {
            CheckOutput(frame, seen, outW, outH);
        } else {
            std::fprintf(stderr, "kelpo: present check: cannot read the picture back: %s\n", SDL_GetError());
            ++mismatches_;
        }
    }
    SDL_RenderPresent(renderer_);
    return true;
}

void Presenter::CheckOutput(const plat::Surface& frame, const std::vector<uint32_t>& seen, int outW, int outH,
                            const SDL_PixelFormat* through) {
    const SDL_Rect at = PictureRect(outW, outH);
    const int scale = at.w / kW;
    if (scale < 1 || at.w != scale * kW) return;
    const bool overlay = !overlayPicture_.Empty();
    // What should be there: black bars, the frame scaled, the indicator over it.
    std::vector<uint32_t> want(size_t(outW) * size_t(outH), 0);
    for (int y = at.y; y < at.y + at.h; ++y)
        for (int x = at.x; x < at.x + at.w; ++x) {
            const int cx = (x - at.x) / scale, cy = (y - at.y) / scale;
            const int ox = cx - overlayAt_.x, oy = cy - overlayAt_.y;
            want[size_t(y) * size_t(outW) + size_t(x)] =
                (overlay && ox >= 0 && oy >= 0 && ox < overlayAt_.w && oy < overlayAt_.h ? overlayPicture_.At(ox, oy)
                                                                                         : frame.At(cx, cy)) &
                0xFFFFFFu;
        }
    // An image with fewer bits a colour (RGB565 on a 16-bit display) holds each colour rounded:
    // what should be there is then each colour the way there and back.
    if (through && through->format != SDL_PIXELFORMAT_RGB888) {
        const int pitch = outW * through->BytesPerPixel;
        std::vector<uint8_t> kept(size_t(pitch) * size_t(outH));
        const int xrgbPitch = int(outW * sizeof(uint32_t));
        SDL_ConvertPixels(outW, outH, SDL_PIXELFORMAT_RGB888, want.data(), xrgbPitch, through->format, kept.data(), pitch);
        SDL_ConvertPixels(outW, outH, through->format, kept.data(), pitch, SDL_PIXELFORMAT_RGB888, want.data(), xrgbPitch);
    }
    long differ = 0, bars = 0;
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            const size_t i = size_t(y) * size_t(outW) + size_t(x);
            if ((seen[i] & 0xFFFFFFu) == (want[i] & 0xFFFFFFu)) continue;
            ++differ;
            bars += !(x >= at.x && x < at.x + at.w && y >= at.y && y < at.y + at.h);
        }
    if (differ) {
        ++mismatches_;
        std::fprintf(stderr, "kelpo: present check: %ld pixels differ (%ld of them in the bars) at present %ld\n",
                     differ, bars, presents_ + 1);
    }
}

}  // namespace sdl
