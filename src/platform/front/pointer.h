// The pointer's rules, for every real backend: where a window position falls in the game's
// 512 x 288 client pixels, and which moves the game hears of.
#pragma once

namespace front {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Maps a pointer position in window coordinates to client pixels. The window is `windowW` x
// `windowH` in the pointer's units and `outputW` x `outputH` in the drawing's pixels (they
// differ on high-density screens); the picture fills `picture` of the drawing. False off the
// picture (the black bars) or for a window of no size.
bool WindowToClient(int windowX, int windowY, int windowW, int windowH, int outputW, int outputH, const Rect& picture,
                    int& x, int& y);

// Whether (x, y) is a client pixel.
bool OnClient(int x, int y);

// At a scale above 1 the pointer moves several times within one game pixel; the game hears of
// a move only when its pixel changes. The backend forgets the last pixel when the pointer leaves
// the picture and when the picture moves (a resize, fullscreen), so the next move is heard.
class PointerMoves {
public:
    // A move to client pixel (x, y): true when the game is to hear of it.
    bool Moved(int x, int y);
    void Forget() { x_ = y_ = -1; }

private:
    int x_ = -1, y_ = -1;
};

}  // namespace front
