// Which SDL renderer shows the window. The presenter (presenter.h) calls CreateChosenRenderer
// once, when the window is opened; bench/bare_sdl calls it too, so that the floor of the
// start-up and memory measurements opens its window with the very same choice.
//
// SDL's accelerated renderer is OpenGL. On a machine without a graphics driver that OpenGL is
// Mesa's software rasterizer (llvmpipe, softpipe, swrast): it costs some 100 MiB of memory and
// 90 ms of start-up to load, and more time a frame than SDL's own software renderer, which puts
// the picture into the window system's shared-memory image directly. So:
// - a name asked for (--renderer NAME, or SDL's own SDL_RENDER_DRIVER hint) is used as it is;
// - without a graphics device that OpenGL could drive (no /dev/dri node this user may open, no
//   NVIDIA or WSL device), or with LIBGL_ALWAYS_SOFTWARE set, OpenGL can only be a software
//   rasterizer: the software renderer is made at once, without loading OpenGL at all;
// - otherwise the accelerated renderer is made, and when its GL_RENDERER string names a software
//   rasterizer it is replaced by the software renderer.
// The software renderer is always made with framebuffer acceleration off
// (SDL_FRAMEBUFFER_ACCELERATION=0), or SDL would put its window image behind OpenGL again.
// When the choice is software, the presenter puts the renderer away again and draws on that
// window image itself, sending only what changed (presenter.h); "software" means that to the
// player.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace sdl {

// Whether a GL_RENDERER string names a software rasterizer rather than a graphics card.
bool IsSoftwareRasterizer(std::string_view glRenderer);

// Whether LIBGL_ALWAYS_SOFTWARE, as Mesa reads it, asks for software rendering.
bool SoftwareGlForced(const char* libglAlwaysSoftware);

// Whether `devRoot` ("/dev") has a graphics device this process may open: a DRM node under
// dri/, an NVIDIA device, or WSL's dxg.
bool HasGraphicsDevice(const std::string& devRoot = "/dev");

// What to make first, from what was asked and what the machine has.
enum class RendererPlan {
    Named,               // the driver named by --renderer
    SdlHint,             // SDL_RENDER_DRIVER is set: SDL makes the one it names
    Software,            // no usable graphics device: the software renderer straight away
    AcceleratedChecked,  // the accelerated renderer, replaced when it runs in software
};
RendererPlan PlanRenderer(const std::string& named, const char* renderDriverHint, bool graphicsDevice,
                          bool softwareGlForced);

// The GL_RENDERER string of an OpenGL renderer ("llvmpipe (LLVM 15.0.6, 256 bits)"), or empty
// for a renderer that is not OpenGL.
std::string GlRendererOf(SDL_Renderer* renderer);

// The names of SDL's render drivers in this build of SDL ("opengl", "opengles2", "software").
std::vector<std::string> RenderDriverNames();

// Makes the renderer for `window` as described above; `named` is --renderer's value (empty when
// not given), `glForcedSoftware` what SoftwareGlForced says of the environment's
// LIBGL_ALWAYS_SOFTWARE (main() reads it). On success `why` says in a few words how it was
// chosen; on failure it is SDL's error and the result is null.
SDL_Renderer* CreateChosenRenderer(SDL_Window* window, const std::string& named, bool glForcedSoftware,
                                   std::string& why);

}  // namespace sdl
