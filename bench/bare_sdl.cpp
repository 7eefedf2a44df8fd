// The floor of the start-up and memory measurements: SDL alone, opening the game's window the
// way the game's SDL backend opens it (the same hints, a hidden 512 x 288 window at a whole-number
// scale, the renderer the game would choose (src/platform/sdl/renderer_choice.cpp, compiled in),
// a streaming XRGB texture), presenting one black frame once the window is exposed, and
// quitting. Whatever kelpo needs beyond this is the game's own.
//
//   bare_sdl [--scale N] [--renderer NAME]
//   bare_sdl --replay LOG --seconds S [--scale N | --size WxH]
//
// Prints "first-frame-ns T peak-rss-kb M" (the monotonic clock at the first present and the
// peak resident set so far) on standard output, as kelpo does under KELPO_STARTUP_PROBE, so
// bench/startup.cpp measures both the same way.
//
// With --replay, the floor of the X server's work in play instead (scripts/bench): the window
// (at the scale, or of WxH pixels at the screen's top left, the picture centred in it by the
// largest whole scale, as the game lays out its fullscreen), its own image and no renderer, and
// the presents of LOG, a present log of kelpo (KELPO_PRESENT_LOG: "TICKS whole|part PIXELS
// X,Y,W,H..."), sent again evenly over S seconds: each present fills its client rectangles,
// scaled, with a new colour and sends exactly those to the window system (the whole window for a
// whole present). It prints "replaying" when it begins and "replayed" when it is done, half a
// second before it ends.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/sdl/renderer_choice.h"

namespace {

constexpr int kW = 512, kH = 288;
constexpr int kFrameAllowance = 64;
constexpr Uint64 kFirstPaintFallbackMs = 500;

int DefaultScale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(std::min((usable.w - kFrameAllowance) / kW, (usable.h - kFrameAllowance) / kH), 1);
}

// One present of a present log: whether it was whole, and its client rectangles.
struct LoggedPresent {
    bool whole = false;
    std::vector<SDL_Rect> rects;
};

std::vector<LoggedPresent> ReadPresentLog(const char* path) {
    std::vector<LoggedPresent> presents;
    std::FILE* f = std::fopen(path, "r");
    if (!f) return presents;
    char line[8192];
    while (std::fgets(line, sizeof line, f)) {
        if (line[0] == '#') continue;
        char kind[8] = {};
        int ticks = 0, used = 0;
        long pixels = 0;
        if (std::sscanf(line, "%d %7s %ld%n", &ticks, kind, &pixels, &used) != 3) continue;
        LoggedPresent p;
        p.whole = std::strcmp(kind, "whole") == 0;
        const char* at = line + used;
        SDL_Rect r{};
        int more = 0;
        while (std::sscanf(at, " %d,%d,%d,%d%n", &r.x, &r.y, &r.w, &r.h, &more) == 4) {
            p.rects.push_back(r);
            at += more;
        }
        presents.push_back(p);
    }
    std::fclose(f);
    return presents;
}

// --replay: see the head of this file.
int Replay(const char* logPath, double seconds, int scale, int width, int height) {
    const std::vector<LoggedPresent> presents = ReadPresentLog(logPath);
    if (presents.empty()) {
        std::fprintf(stderr, "bare_sdl: no presents in %s\n", logPath);
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (width <= 0) {
        width = kW * std::max(scale, 1);
        height = kH * std::max(scale, 1);
    }
    SDL_Window* window = SDL_CreateWindow("Kelpo", width == kW * scale ? SDL_WINDOWPOS_CENTERED : 0,
                                          width == kW * scale ? SDL_WINDOWPOS_CENTERED : 0, width, height, 0);
    SDL_Surface* image = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!image || image->format->BytesPerPixel != 4) {
        std::fprintf(stderr, "bare_sdl: no 32-bit window image: %s\n", SDL_GetError());
        return 1;
    }
    const int s = std::max(std::min(image->w / kW, image->h / kH), 1);
    const int left = (image->w - kW * s) / 2, top = (image->h - kH * s) / 2;
    // Shown and exposed, and one whole present, before the replay begins.
    const Uint64 settle = SDL_GetTicks64() + 1000;
    SDL_Event event;
    while (SDL_GetTicks64() < settle) SDL_WaitEventTimeout(&event, 20);
    SDL_FillRect(image, nullptr, 0);
    SDL_UpdateWindowSurface(window);
    std::printf("replaying\n");
    std::fflush(stdout);
    const Uint64 start = SDL_GetPerformanceCounter();
    const double perPresent = seconds * double(SDL_GetPerformanceFrequency()) / double(presents.size());
    std::vector<SDL_Rect> sent;
    Uint32 colour = 0x102030;
    for (size_t i = 0; i < presents.size(); ++i) {
        const Uint64 due = start + Uint64(perPresent * double(i));
        while (SDL_GetPerformanceCounter() < due) {
            const Uint64 wait = due - SDL_GetPerformanceCounter();
            SDL_WaitEventTimeout(&event, int(std::max<Uint64>(wait * 1000 / SDL_GetPerformanceFrequency(), 1)));
        }
        colour = (colour * 2654435761u + 12345u) & 0xFFFFFFu;
        sent.clear();
        for (const SDL_Rect& r : presents[i].rects) {
            SDL_Rect to{left + r.x * s, top + r.y * s, r.w * s, r.h * s};
            SDL_FillRect(image, &to, colour);
            sent.push_back(to);
        }
        if (presents[i].whole) sent.assign(1, SDL_Rect{0, 0, image->w, image->h});
        SDL_UpdateWindowSurfaceRects(window, sent.data(), int(sent.size()));
    }
    // Said while the window is still up, so that the measurement ends before the window does.
    std::printf("replayed\n");
    std::fflush(stdout);
    const Uint64 linger = SDL_GetTicks64() + 500;
    while (SDL_GetTicks64() < linger) SDL_WaitEventTimeout(&event, 20);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int scale = 0, width = 0, height = 0;
    double seconds = 0;
    std::string named;
    const char* replay = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            scale = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--renderer") == 0 && i + 1 < argc) {
            named = argv[++i];
        } else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) {
            replay = argv[++i];
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: bare_sdl [--scale N] [--renderer NAME]\n"
                         "       bare_sdl --replay LOG --seconds S [--scale N | --size WxH]\n");
            return 2;
        }
    }
    if (replay) return Replay(replay, seconds > 0 ? seconds : 20, scale, width, height);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    if (scale < 1) scale = DefaultScale();
    SDL_Window* window = SDL_CreateWindow("Kelpo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW * scale,
                                          kH * scale, SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    std::string why;
    SDL_Renderer* renderer =
        sdl::CreateChosenRenderer(window, named, sdl::SoftwareGlForced(std::getenv("LIBGL_ALWAYS_SOFTWARE")), why);
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kW, kH) : nullptr;
    if (!texture) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_StopTextInput();
    SDL_ShowWindow(window);

    // The first present waits for the expose, as the game's first paint does.
    const Uint64 shownAt = SDL_GetTicks64();
    for (;;) {
        SDL_Event event;
        const Uint64 now = SDL_GetTicks64();
        const Uint64 left = now >= shownAt + kFirstPaintFallbackMs ? 0 : shownAt + kFirstPaintFallbackMs - now;
        if (SDL_WaitEventTimeout(&event, int(left)) && event.type == SDL_WINDOWEVENT &&
            event.window.event == SDL_WINDOWEVENT_EXPOSED)
            break;
        if (SDL_GetTicks64() >= shownAt + kFirstPaintFallbackMs) break;
    }
    std::vector<Uint32> black(size_t(kW) * kH, 0);
    SDL_UpdateTexture(texture, nullptr, black.data(), kW * int(sizeof(Uint32)));
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect r{0, 0, kW * scale, kH * scale};
    SDL_RenderCopy(renderer, texture, nullptr, &r);
    SDL_RenderPresent(renderer);
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    long peakKb = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld", &peakKb) == 1) break;
        std::fclose(f);
    }
    std::printf("first-frame-ns %lld peak-rss-kb %ld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec, peakKb);
    std::fflush(stdout);

    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
