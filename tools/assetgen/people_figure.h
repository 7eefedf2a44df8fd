// The people of the play sheet as a small figure model: a Look says what a person is like
// (build, skin, hair, hat, clothes, what it carries about), a Pose what it does in one frame
// (which way it faces, where its hands and feet are, what it holds). DrawFigure turns the two
// into the picture of one cell. Every person of the sheet, from the shop keeper to the special
// guests, is drawn through here, so they share one style.
#pragma once

#include <cstdint>
#include <optional>

#include "people_canvas.h"

namespace assetgen::people {

// Which way a figure faces. Side and the two quarter views face right; Pose::mirror turns
// them left. Front faces the viewer (down the floor), Back the kitchen (up).
enum class View { Front, Back, Side, FrontQuarter, BackQuarter };

enum class Hair { None, Short, Spiky, Parted, Messy, Long, Bob, Bun, Twintails, Bald, Mohawk, Curly, Buzz, Topknot, Ponytail };
enum class Hat { None, Headband, Toque, Helmet, Cap, Beanie, Fedora, Beret, StrawHat, Sweatband };
enum class Lower { Trousers, Shorts, Skirt, LongSkirt, Robe, Mawashi };
enum class Neck { None, Tie, Scarf, BowTie, SailorCollar, Towel, Neckerchief, Rope };
enum class Mood { Calm, Cheerful, Grumpy, Stern, Sly };
enum class Expr { Auto, Blink, Happy, Slurp, Chew, Shout, Effort };
enum class Held { None, Bowl, Chopsticks, Noodles, Spray, Fan, Microphone };

struct Build {
    int headW = 12, headH = 11;
    int torsoW = 10;  // across, seen from the front
    int torsoD = 7;   // front to back, seen from the side
    int torsoH = 9;
    int legH = 8;     // hip to sole
    int legT = 3;     // leg thickness
    int armT = 3;
    int stoop = 0;    // an old back: the head forward and down, seen from the side
    int belly = 0;    // extra width of a big belly
};

struct Colour2 {
    uint32_t base = 0, shade = 0;
};

struct Look {
    Build build;
    Colour2 skin;
    Hair hair = Hair::Short;
    Colour2 hairC;
    Hat hat = Hat::None;
    Colour2 hatC;
    uint32_t hatBand = 0;   // band or badge of a hat
    double toque = 4.4;     // how far a toque stands above the head, in rows
    Colour2 top;            // jacket, shirt or dress
    Colour2 sleeve;         // 0 = the top's colour
    uint32_t inner = 0;     // shirt showing at the neck of an open jacket, 0 = none
    bool shortSleeves = false;
    Lower lower = Lower::Trousers;
    Colour2 lowerC;
    Colour2 legC;           // legs below shorts or a skirt (skin, socks, stockings)
    Colour2 shoe;
    Colour2 apron;          // 0 = none
    int apronTop = 0;       // rows of the apron above the waist (0: a waist apron)
    Neck neck = Neck::None;
    Colour2 neckC;
    uint32_t belt = 0;      // a sash or belt at the waist, 0 = none
    uint32_t stripe = 0;    // stripes down the sleeves and trousers (a tracksuit), 0 = none
    uint32_t buttons = 0;   // a row of buttons down the front, 0 = none
    uint32_t trim = 0;      // trim on a coat's edges (kimono collar, lapels), 0 = none
    bool glasses = false, sunglasses = false, moustache = false, beard = false, monocle = false;
    bool camera = false, backpack = false, cane = false, bag = false, female = false;
    bool blush = false, collarUp = false;
    Colour2 extraC;         // the backpack, bag or camera strap
    Mood mood = Mood::Calm;
};

struct Pose {
    View view = View::Front;
    bool mirror = false;
    int bob = 0;              // the whole body above the hips moves down (walking)
    double headDx = 0;        // the head leans forward
    int headDy = 0;           // and nods down
    double lean = 0;          // the torso leans forward (side views), in pixels at the shoulders
    bool seated = false;      // side views only: sitting on a stool, facing right
    // Feet: [0] is the far foot (side views) or the screen-left one, [1] the near or right one.
    double footDx[2] = {0, 0};    // forward (side views) or sideways
    double footLift[2] = {0, 0};
    // Hands in figure coordinates; unset hands hang at rest.
    std::optional<Pt> hand[2];
    Held held = Held::None;
    Pt heldAt;                // the held thing's place (a bowl's rim centre, a tool's grip)
    int heldFrame = 0;        // a held thing's own little animation
    double heldSize = 4;      // a bowl's half width
    bool heldBehind = false;  // the held thing is behind the head (a bowl lifted from the counter)
    // Rows from this figure y down are hidden behind a counter, all but the arms and what the
    // hands hold.
    double hiddenBelow = 1e9;
    Expr expr = Expr::Auto;
};

// The joints of a figure in one pose, for the poses to be built from.
struct Skeleton {
    double cx = 16;          // body centre
    int sole = 30;           // last row of the shoes
    int hip = 23;            // first row below the torso
    int shoulder = 14;       // first row of the torso
    double headX0 = 10;      // head box
    int headY0 = 4;
    int headW = 12, headH = 11;
    Pt shoulderAt[2];        // [0] far or left, [1] near or right
    double armLen = 8;
};

Skeleton Bones(const Look& look, const Pose& pose);

// Draws the figure onto the canvas (already placed) without its outer outline, which the caller
// adds once everything of the cell is drawn.
void DrawFigure(Canvas& cv, const Look& look, const Pose& pose);

// A bowl of noodles seen a little from above, its rim's ellipse centred on (cx, rimY) and rx
// pixels wide on either side of its middle column.
void DrawBowlAt(Canvas& cv, double cx, double rimY, int rx, int group);

}  // namespace assetgen::people
