// Presenting one frame through SDL the way the game's SDL backend does it
// (src/platform/sdl/sdl_backend.cpp, SdlBackend::Open and SdlBackend::Present): a window of
// 512 x 288 times 3, the first renderer SDL offers (the software one when none is), a streaming
// XRGB texture, and per frame the texture update from the window surface, a clear, the scaled
// copy and the present. It needs a display: scripts/bench runs the suite under xvfb-run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench.h"
#include "platform/platform.h"

std::string PresentSetup = "not run";

namespace {

constexpr int kScale = 3;
constexpr int kW = plat::kClientWidth, kH = plat::kClientHeight;

struct PresentWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::string error;

    PresentWindow() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no video: ") + SDL_GetError();
            return;
        }
        window = SDL_CreateWindow("Kelpo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW * kScale, kH * kScale,
                                  SDL_WINDOW_HIDDEN);
        if (!window) {
            error = std::string("no window: ") + SDL_GetError();
            return;
        }
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (renderer)
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
        if (!texture) {
            error = std::string("no renderer: ") + SDL_GetError();
            return;
        }
        SDL_ShowWindow(window);
        // Let the window be mapped and exposed before the first timed frame.
        const Uint64 until = SDL_GetTicks64() + 300;
        SDL_Event event;
        while (SDL_GetTicks64() < until) SDL_WaitEventTimeout(&event, 20);
    }
    ~PresentWindow() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // SdlBackend::Present, step for step.
    void Present(const plat::Surface& frame) {
        SDL_UpdateTexture(texture, nullptr, frame.pixels.data(), frame.width * int(sizeof(uint32_t)));
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        const int scale = std::min(outW / kW, outH / kH);
        SDL_Rect r{0, 0, kW * scale, kH * scale};
        r.x = (outW - r.w) / 2;
        r.y = (outH - r.h) / 2;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &r);
        SDL_RenderPresent(renderer);
    }
};

}  // namespace

static void PresentFrameScale3(benchmark::State& state) {
    PresentWindow w;
    if (!w.error.empty()) {
        PresentSetup = w.error;
        state.SkipWithError(w.error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w.renderer, &info);
    PresentSetup = std::string("SDL video driver ") + SDL_GetCurrentVideoDriver() + ", renderer " +
                   (info.name ? info.name : "?");
    // A frame with something on it, changed every time as play changes it.
    plat::Surface frame(kW, kH, 0);
    for (int i = 0; i < kW * kH; ++i) frame.pixels[size_t(i)] = uint32_t(i * 2654435761u) & 0xFFFFFFu;
    uint32_t n = 0;
    for (auto _ : state) {
        frame.pixels[n++ % frame.pixels.size()] ^= 0x00FF00u;
        w.Present(frame);
        // The backend's loop reads the window's events between frames.
        if ((n & 63) == 0) SDL_PumpEvents();
    }
}
BENCHMARK(PresentFrameScale3)->UseRealTime();
