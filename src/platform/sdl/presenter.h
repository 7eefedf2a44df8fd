// Puts the 512 x 288 window surface on the screen through an SDL renderer, scaled up by a whole
// number with nearest-neighbour sampling and black bars around it in fullscreen.
//
// Who calls it: the SDL backend (sdl_backend.h) after every event it delivered to the game, with
// what the platform's drawing functions noted as changed on the window (plat::ChangedOnWindow),
// and with `whole` set when the window system lost the picture or the picture moved (an expose,
// a resize, a fullscreen switch). The present benchmark (bench/present_benchmark.cpp) calls it
// the same way.
//
// A frame is presented only when a pixel really changed: the noted rectangles are compared with
// a copy of what was presented last, since the game often draws the same pixels again (the
// cards and the tally write their lines anew every tick). Only the rows that differ are uploaded
// into the texture. The software renderer draws into the window's own image, which keeps its
// pixels from one present to the next, so there only the changed rectangles are scaled into it;
// an OpenGL back buffer is undefined after a present and gets the whole texture every time.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/platform.h"

namespace sdl {

class Presenter {
public:
    Presenter() = default;
    ~Presenter() { Close(); }
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Makes the renderer (renderer_choice.h; `named` is --renderer's value, empty for the
    // automatic choice) and the texture. On failure returns false with SDL's reason in `error`.
    bool Open(SDL_Window* window, const std::string& named, std::string& error);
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

    SDL_Renderer* renderer() const { return renderer_; }
    // The renderer's name ("software", "opengl") and how it was chosen.
    const std::string& name() const { return name_; }
    const std::string& why() const { return why_; }
    // For an OpenGL renderer, what draws it ("llvmpipe (...)" for Mesa's software rasterizer).
    const std::string& glRenderer() const { return glRenderer_; }
    long presents() const { return presents_; }
    long pixelsUploaded() const { return pixelsUploaded_; }

    // With KELPO_PRESENT_CHECK in the environment (for the end-to-end test, not for players)
    // every present reads the picture back from the renderer and compares it with the frame;
    // the number of presents that differed.
    long mismatches() const { return mismatches_; }

private:
    void CheckPicture(const plat::Surface& frame, const SDL_Rect& at);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* overlay_ = nullptr;  // the indicator, while it shows
    SDL_Rect overlayAt_{};            // its place and size in client pixels
    std::string name_, why_, glRenderer_;
    bool keepsPicture_ = false;   // the target keeps its pixels between presents (software)
    bool checkEveryPresent_ = false;
    plat::Surface shown_;         // the frame as last presented
    long presents_ = 0;
    long pixelsUploaded_ = 0;
    long mismatches_ = 0;
};

}  // namespace sdl
