// Which SDL renderer shows the window (see renderer_choice.h).
#include "platform/sdl/renderer_choice.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace sdl {
namespace {

// Picks and creates the SDL renderer for a window, falling back to software drawing when the first
// attempt yields nothing. CreateChosenRenderer gathers the inputs (requested name, SDL hint,
// device probe, forced-software flag), and PlanRenderer turns them into a plan without touching
// SDL. Only the accelerated plan needs a second look: the renderer must exist before its GL string
// can be read and matched against known software rasterizers. No state is kept here between calls,
// but the software path sets an SDL hint that outlasts the call.
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, for glGetString

// Ignores case. The cast to unsigned char is needed because std::tolower is undefined for negative
// char values.
bool Contains(std::string_view text, std::string_view word) {
    auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

bool Openable(const std::filesystem::path& path) { return access(path.c_str(), R_OK | W_OK) == 0; }

// Returns -1 when no driver matches, which SDL_CreateRenderer would read as "choose one yourself",
// so a caller that needs exactly this driver must test for it first.
int DriverIndex(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && strcasecmp(info.name, name.c_str()) == 0) return i;
    }
    return -1;
}

// SDL's software renderer, drawing straight into the window system's image of the window.
SDL_Renderer* CreateSoftware(SDL_Window* window) {
    // Normal priority: a player's own SDL_FRAMEBUFFER_ACCELERATION still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, DriverIndex("software"), SDL_RENDERER_SOFTWARE);
}

}  // namespace

// An empty string matches no word, so a renderer that is not OpenGL counts as not being a software
// rasterizer.
bool IsSoftwareRasterizer(std::string_view glRenderer) {
    for (std::string_view word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                                  "basic render driver", "gdi generic"})
        if (Contains(glRenderer, word)) return true;
    return false;
}

// Unset and empty both mean no. Beyond that only the listed words mean no, so "1", "yes" and even
// "off" give true.
bool SoftwareGlForced(const char* value) {
    if (!value || !*value) return false;
    return !(std::string_view(value) == "0" || strcasecmp(value, "false") == 0 || strcasecmp(value, "no") == 0 ||
             strcasecmp(value, "n") == 0 || strcasecmp(value, "f") == 0);
}

bool HasGraphicsDevice(const std::string& devRoot) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root(devRoot);
    // With the error_code overloads a missing dri directory sets ec instead of throwing; the loop
    // is then skipped and the two device files below are still tried.
    for (fs::directory_iterator it(root / "dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if ((name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) && Openable(it->path())) return true;
    }
    return Openable(root / "nvidia0") || Openable(root / "dxg");
}

RendererPlan PlanRenderer(const std::string& named, const char* renderDriverHint, bool graphicsDevice,
                          bool softwareGlForced) {
    // The order is the precedence: an explicit name beats the hint, and both beat what the machine
    // has.
    if (!named.empty()) return RendererPlan::Named;
    if (renderDriverHint && *renderDriverHint) return RendererPlan::SdlHint;
    if (!graphicsDevice || softwareGlForced) return RendererPlan::Software;
    return RendererPlan::AcceleratedChecked;
}

std::string GlRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // rfind at position 0 is a prefix test, so "opengl" and "opengles2" both pass.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string_view(info.name).rfind("opengl", 0) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time through SDL, so the lookup needs OpenGL already loaded, as it is once
    // an OpenGL renderer exists.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::vector<std::string> RenderDriverNames() {
    std::vector<std::string> names;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name) names.push_back(info.name);
    }
    return names;
}

SDL_Renderer* CreateChosenRenderer(SDL_Window* window, const std::string& named, bool glForcedSoftware,
                                   std::string& why) {
    const RendererPlan plan = PlanRenderer(named, SDL_GetHint(SDL_HINT_RENDER_DRIVER), HasGraphicsDevice(),
                                           glForcedSoftware);
    SDL_Renderer* renderer = nullptr;
    switch (plan) {
    case RendererPlan::Named:
        if (strcasecmp(named.c_str(), "software") == 0) {
            renderer = CreateSoftware(window);
        } else {
            const int index = DriverIndex(named);
            // A negative index must not reach SDL, or an unknown name would silently get some
            // other driver.
            renderer = index < 0 ? nullptr : SDL_CreateRenderer(window, index, 0);
        }
        why = "asked for with --renderer";
        break;
    case RendererPlan::SdlHint:
        renderer = SDL_CreateRenderer(window, -1, 0);
        why = "asked for with SDL_RENDER_DRIVER";
        break;
    case RendererPlan::Software:
        renderer = CreateSoftware(window);
        why = "no graphics device: OpenGL would run in software";
        break;
    case RendererPlan::AcceleratedChecked: {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        // A copy of the text, so it can still be quoted in `why` after the renderer is destroyed.
        const std::string gl = renderer ? GlRendererOf(renderer) : "";
        if (renderer && IsSoftwareRasterizer(gl)) {
            SDL_DestroyRenderer(renderer);
            renderer = CreateSoftware(window);
            why = "OpenGL runs in software (" + gl + ")";
        } else {
            why = gl.empty() ? "the accelerated one" : "the accelerated one, on " + gl;
        }
        break;
    }
    }
    // Whatever was asked for, a window that can be seen beats none.
    if (!renderer) {
        // SDL's error is read before the next attempt, which could overwrite it.
        why = std::string("the software one, since ") + SDL_GetError();
        renderer = CreateSoftware(window);
    }
    if (!renderer) why = SDL_GetError();
    return renderer;
}

}  // namespace sdl
