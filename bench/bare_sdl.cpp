// The floor of the start-up and memory measurements: SDL alone, opening the game's window the
// way the game's SDL backend opens it (the same hints, a hidden 512 x 288 window at a whole-number
// scale, the renderer the game would choose (src/platform/sdl/renderer_choice.cpp, compiled in),
// a streaming XRGB texture), presenting one black frame once the window is exposed, and
// quitting. Whatever kelpo needs beyond this is the game's own.
//
//   bare_sdl [--scale N] [--renderer NAME]
//
// Prints "first-frame-ns T peak-rss-kb M" (the monotonic clock at the first present and the
// peak resident set so far) on standard output, as kelpo does under KELPO_STARTUP_PROBE, so
// bench/startup.cpp measures both the same way.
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

}  // namespace

int main(int argc, char** argv) {
    int scale = 0;
    std::string named;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            scale = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--renderer") == 0 && i + 1 < argc) {
            named = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bare_sdl [--scale N] [--renderer NAME]\n");
            return 2;
        }
    }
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
    SDL_Renderer* renderer = sdl::CreateChosenRenderer(window, named, why);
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
