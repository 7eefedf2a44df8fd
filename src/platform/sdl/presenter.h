// Puts the 512 x 288 window surface on the screen, scaled up by a whole number with
// nearest-neighbour sampling and black bars around it in fullscreen.
//
// Who calls it: the SDL backend (sdl_backend.h) after every event it delivered to the game, with
// what the platform's drawing functions noted as changed on the window (plat::ChangedOnWindow),
// and with `whole` set when the window system lost the picture or the picture moved (an expose,
// a resize, a fullscreen switch). The present benchmark (bench/present_benchmark.cpp) calls it
// the same way.
//
// A frame is presented only when a pixel really changed: the noted rectangles are compared with
// a copy of what was presented last, since the game often draws the same pixels again (the
// cards and the tally write their lines anew every tick). Only the rows that differ are sent on.
//
// Two ways to the screen, after the renderer choice (renderer_choice.h):
// - "software": no SDL renderer at all. The changed rectangles are scaled straight into the
//   window's own image (SDL_GetWindowSurface, the window system's shared-memory image on X11),
//   and only those rectangles, scaled, are sent to the window system
//   (SDL_UpdateWindowSurfaceRects). SDL's software renderer would send the whole window on
//   every present, which costs the X server as much as a whole frame each time. The image
//   keeps its pixels between presents; it is made anew when the window's size changes, and
//   then the next present is a whole one, whatever the caller asked.
// - OpenGL (or any other renderer): the changed rows go into a streaming texture, and the whole
//   picture is drawn and presented every time, since a back buffer is undefined after a swap.
#pragma once

#include <SDL.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace sdl {

// Where the client rectangle `r` lands on an output where the picture lies at `picture`, scaled
// by the whole number `scale`: `r` clipped to the 512 x 288 client area, multiplied by the
// scale and moved by the bars' offset. Empty (w = h = 0) when no part of `r` is in the client
// area. The presenter sends these to the window system.
SDL_Rect ScaledRect(const SDL_Rect& r, const SDL_Rect& picture, int scale);

// The black bars of an outputW x outputH output around `picture`: above, below (the whole
// width), left and right (between them). Only the ones that are not empty; returns how many.
int BarRects(const SDL_Rect& picture, int outputW, int outputH, SDL_Rect bars[4]);

// What the environment asks of the presenter, read by main(): the e2e test's check of every
// present, and whether LIBGL_ALWAYS_SOFTWARE forces OpenGL into software (renderer_choice.h).
struct PresentChecks {
    bool everyPresent = false;
    bool glForcedSoftware = false;
};

class Presenter {
public:
    Presenter() = default;
    ~Presenter() { Close(); }
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Makes the renderer (renderer_choice.h; `named` is --renderer's value, empty for the
    // automatic choice) and the texture, or for the software choice takes the window's image.
    // On failure returns false with SDL's reason in `error`.
    bool Open(SDL_Window* window, const std::string& named, std::string& error, PresentChecks checks = {});
    void Close();

    // Shows `frame`: all of it when `whole`, else the parts of `changes` whose pixels differ from
    // what was presented last. Returns whether anything was presented.
    bool Present(const plat::Surface& frame, const plat::WindowChanges& changes, bool whole);

    // Lays `picture` over the game's picture at client position (x, y), scaled like it, on every
    // present until it is taken away with nullptr: the volume indicator. The game's frame is
    // never touched. Either change makes the next present a whole one, which the caller asks
    // for.
    void SetOverlay(const plat::Surface* picture, int x, int y);

    // Where the picture lies in an output of outputW x outputH pixels: the largest whole multiple
    // that fits, centred. Only an output smaller than the picture gets a fractional size.
    static SDL_Rect PictureRect(int outputW, int outputH);

    // The size in pixels of what is drawn on (the window's image or the renderer's output);
    // false when there is none. The backend maps the pointer with it.
    bool OutputSize(int& w, int& h) const;

    // The renderer, or null when the window's own image is drawn on ("software").
    SDL_Renderer* renderer() const { return renderer_; }
    // The renderer's name ("software", "opengl") and how it was chosen.
    const std::string& name() const { return name_; }
    const std::string& why() const { return why_; }
    // For an OpenGL renderer, what draws it ("llvmpipe (...)" for Mesa's software rasterizer).
    const std::string& glRenderer() const { return glRenderer_; }
    long presents() const { return presents_; }
    long pixelsUploaded() const { return pixelsUploaded_; }
    // The client rectangles the last present sent on (one of the whole client area for a whole
    // present). The present log lists them, so bench/bare_sdl can send the same ones.
    const std::vector<SDL_Rect>& lastSent() const { return lastSent_; }

    // With PresentChecks::everyPresent (KELPO_PRESENT_CHECK in the environment, for the end-to-end test)
    // every present reads the whole output back (the window's image, or the renderer's) and
    // compares every pixel with what should be there: the frame scaled, the indicator over it,
    // black bars. The number of presents that differed.
    long mismatches() const { return mismatches_; }

private:
    // Compares the rows of `changes` with shown_ and copies the differing ones into it; the
    // rows that differ, one rectangle per noted rectangle, into lastSent_.
    void FindChangedRows(const plat::Surface& frame, const plat::WindowChanges& changes);
    bool PresentToRenderer(const plat::Surface& frame, bool whole);
    bool PresentToWindowSurface(const plat::Surface& frame, bool whole);
    // Draws the overlay into the window's image, clipped to the picture.
    void DrawOverlayInto(SDL_Surface* out, const SDL_Rect& at, int scale);
    // `through`: the format the pixels were kept in on the way, when not XRGB8888.
    void CheckOutput(const plat::Surface& frame, const std::vector<uint32_t>& seen, int outW, int outH,
                     const SDL_PixelFormat* through = nullptr);
    static int SDLCALL WatchResize(void* self, SDL_Event* event);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* overlay_ = nullptr;  // the indicator, while it shows (renderer)
    plat::Surface overlayPicture_;    // the indicator, while it shows
    SDL_Rect overlayAt_{};            // its place and size in client pixels
    std::string name_, why_, glRenderer_;
    bool keepsPicture_ = false;   // the renderer's target keeps its pixels (SDL's software one)
    bool checkEveryPresent_ = false;
    // The window's image and its size when last drawn on; surfaceLost_ is set (by WatchResize,
    // as SDL reports the new size) when SDL has made the image anew.
    SDL_Surface* surface_ = nullptr;
    int surfaceW_ = 0, surfaceH_ = 0;
    std::atomic<bool> surfaceLost_{false};
    Uint32 windowId_ = 0;
    bool watching_ = false;
    plat::Surface shown_;         // the frame as last presented
    std::vector<SDL_Rect> lastSent_;
    std::vector<SDL_Rect> scaled_;   // lastSent_ in output pixels
    std::vector<uint32_t> row_;      // one scaled row, for an image not in XRGB8888
    long presents_ = 0;
    long pixelsUploaded_ = 0;
    long mismatches_ = 0;
};

}  // namespace sdl
