// Presenting frames through the game's own presenter (src/platform/sdl/presenter.h), the way the
// SDL backend does it, in a window of 512 x 288 times the scale, both ways: the software choice,
// which scales into the window's own image and sends only what changed, and OpenGL. It needs a
// display: scripts/bench runs the suite under xvfb-run, where OpenGL is Mesa's software
// rasterizer.
//
//   Present/whole/RENDERER/SCALE    a whole frame, changed every time, as after an expose
//   Present/busiest/RENDERER/3      the busiest play, tick after tick: what each tick changed
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench.h"
#include "platform/platform.h"
#include "platform/sdl/presenter.h"

std::map<std::string, std::string> PresentSetup;

namespace {

constexpr int kW = plat::kClientWidth, kH = plat::kClientHeight;

struct PresentWindow {
    SDL_Window* window = nullptr;
    sdl::Presenter presenter;
    std::string error;

    PresentWindow(const std::string& renderer, int scale) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no video: ") + SDL_GetError();
            return;
        }
        window = SDL_CreateWindow("Kelpo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW * scale, kH * scale,
                                  SDL_WINDOW_HIDDEN);
        if (!window) {
            error = std::string("no window: ") + SDL_GetError();
            return;
        }
        if (!presenter.Open(window, renderer, error)) return;
        if (presenter.name() != renderer) {
            error = "no " + renderer + " renderer here";
            return;
        }
        SDL_ShowWindow(window);
        // Let the window be mapped and exposed before the first timed frame.
        const Uint64 until = SDL_GetTicks64() + 300;
        SDL_Event event;
        while (SDL_GetTicks64() < until) SDL_WaitEventTimeout(&event, 20);
    }
    ~PresentWindow() {
        presenter.Close();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

bool Usable(benchmark::State& state, PresentWindow& w, const std::string& key) {
    if (w.error.empty()) {
        PresentSetup[key] = std::string("SDL video driver ") + SDL_GetCurrentVideoDriver() + ", renderer " +
                            w.presenter.name() +
                            (w.presenter.glRenderer().empty() ? "" : " on " + w.presenter.glRenderer());
        return true;
    }
    PresentSetup[key] = w.error;
    state.SkipWithError(w.error.c_str());
    for (auto _ : state) {
    }
    return false;
}

void PresentWhole(benchmark::State& state, std::string renderer, int scale) {
    PresentWindow w(renderer, scale);
    if (!Usable(state, w, renderer)) return;
    // A frame with something on it, changed every time.
    plat::Surface frame(kW, kH, 0);
    for (int i = 0; i < kW * kH; ++i) frame.pixels[size_t(i)] = uint32_t(i * 2654435761u) & 0xFFFFFFu;
    const plat::WindowChanges none;
    uint32_t n = 0;
    for (auto _ : state) {
        frame.pixels[n++ % frame.pixels.size()] ^= 0x00FF00u;
        w.presenter.Present(frame, none, true);
        // The backend's loop reads the window's events between frames.
        if ((n & 63) == 0) SDL_PumpEvents();
    }
}

void PresentBusiest(benchmark::State& state, std::string renderer, int scale) {
    static const std::vector<BusiestFrame> frames = BusiestFrames(64);
    PresentWindow w(renderer, scale);
    if (!Usable(state, w, renderer)) return;
    // Going round from the last frame to the first changes more than any tick noted: that step
    // compares the whole window (and uploads what differs).
    plat::WindowChanges all;
    all.count = 1;
    all.rects[0] = plat::Rect{0, 0, kW, kH};
    w.presenter.Present(frames.back().frame, all, true);
    size_t n = 0;
    long presented = 0;
    for (auto _ : state) {
        const size_t i = n++ % frames.size();
        presented += w.presenter.Present(frames[i].frame, i == 0 ? all : frames[i].changes, false);
        if ((n & 63) == 0) SDL_PumpEvents();
    }
    state.counters["presented"] = benchmark::Counter(double(presented) / double(n ? n : 1));
}

// Registered by hand: one case for each renderer and scale.
const bool kRegistered = [] {
    for (const char* renderer : {"software", "opengl"}) {
        for (int scale : {1, 3})
            benchmark::RegisterBenchmark(("Present/whole/" + std::string(renderer) + "/" + std::to_string(scale)).c_str(),
                                         PresentWhole, std::string(renderer), scale)
                ->UseRealTime();
        benchmark::RegisterBenchmark(("Present/busiest/" + std::string(renderer) + "/3").c_str(), PresentBusiest,
                                     std::string(renderer), 3)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
