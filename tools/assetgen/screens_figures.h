// The large people of the story and ending pictures: the play sheet's own figure model (the same
// heads, faces, clothes and hands as the sprites), drawn three to four times the size of a
// sprite, so the hero, the uncle and the cook look on the story's pictures the way they look in
// the shop. The pictures also lay their figures out with this: the scrolling text crosses
// everything left of its longest line, so a figure whose face shows stands with its head to the
// right of that line (the pictures' writers check this with FaceBox).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "people_canvas.h"
#include "people_figure.h"
#include "platform/platform.h"
#include "texts_data.h"

namespace assetgen::scr {

// Where a drawn figure's parts ended up, in picture pixels.
struct Figure {
    int headX0, headY0, headX1, headY1;  // the head's box (last column and row included)
    int hand[2][2];                      // [0] far or left hand, [1] near or right hand: x, y
};

// Extra drawing on the figure's canvas, in figure coordinates, before the one outline round it
// all: what the hands hold, and the hands again over it.
using FigureStep = std::function<void(people::Canvas&)>;

// Draws `look` in `pose` with the soles' centre at (x, groundY), `scale` picture pixels to a
// sprite pixel. `after` runs after the figure and before its outline.
Figure BigPerson(plat::Surface& s, int x, int groundY, double scale, const people::Look& look, const people::Pose& pose,
                 const FigureStep& after = {});

// The figure coordinates of picture pixel (px, py) for a figure that BigPerson draws at
// (x, groundY) with `scale` and `mirror`: where a held thing must reach to touch the scenery.
people::Pt FigurePoint(int x, int groundY, double scale, bool mirror, int px, int py);

// A hand drawn for a large figure over the model's round one: a palm with the thumb on the side
// toward `thumbSide` (-1 left, +1 right in figure coordinates) and the fingers' creases, closed
// round a grip when `fist`.
void BigHand(people::Canvas& cv, people::Pt at, people::Colour2 skin, double thumbSide, bool fist);

// The figure model's paint group of held things: flat parts of a held thing drawn with
// Canvas::Fill(mask, colour, kHeldGroup) join it without a line.
constexpr int kHeldGroup = 15;

// How a thing held by a figure is painted on its canvas: outlined where it lies over the figure.
people::Paint ItemPaint(uint32_t base, uint32_t shade = 0);

// A suitcase hanging from the handle gripped at `grip`, w x h figure units, and the hand
// closed round the handle over it.
void HeldSuitcase(people::Canvas& cv, people::Pt grip, double w, double h, people::Colour2 skin);

// Turns the calm face the model draws on a Front or FrontQuarter figure into a sad one: the
// brows raised toward the nose and the corners of the mouth turned down. Called from the
// figure's `after` step with the same look and pose.
void SadFace(people::Canvas& cv, const people::Look& look, const people::Pose& pose);

// The last column that the lines of a scrolling text ever darken, in either language: the
// rightmost inked column of the widest line of `japanese` and of `english` (the same text in the
// English edition, which scrolls over the same picture) in the game's scrolling face, plus the
// one-pixel shadow. The lines sweep up over every row, so everything left of it is crossed by
// text at some moment.
int ScrollTextReach(const std::vector<texts::ScrollPart>& japanese, const std::vector<texts::ScrollPart>& english);

// Stops the generator when the face of `f` would lie where the scrolling text passes: the
// pictures are laid out so that it never does, and a longer line in either language or a moved
// figure must not undo that unnoticed.
void KeepFaceClear(const Figure& f, int reach, const std::string& who);

// The people of the story who do not work the shop's floor.
people::Look UncleLook();      // the old owner: bald with a grey fringe, a beard, an indigo work coat
people::Look CityHeroLook();   // the hero before the summer: no headband, no apron, a T-shirt
people::Look RegularLook();    // the old regular in a summer hat

}  // namespace assetgen::scr
