// Drawing of one figure from its Look and Pose. The parts are painted back to front: what is
// behind the body (long hair, the far arm and leg), the legs and lower garment, the torso and
// what is on it, the head, hair and hat, then the near arm and whatever the hands hold.
#include "people_figure.h"

#include <algorithm>
#include <cmath>

#include "image.h"
#include "palette.h"
#include "shop_art.h"

namespace assetgen::people {
namespace {

// Paint groups: parts of different groups get a line between them where a part asks for one.
enum Group {
    // The numbers are labels, not a paint order: in the front view an arm can be filled as
    // kArmLeft before kLower and kTorso, though its number is higher. Later steps read groups back
    // as masks, for clipping and for the final erase, so a part filled under the wrong group is
    // also clipped or erased wrongly.
    kBackHair = 1,
    // Used by the side view alone; the front and back views file both arms under kArmLeft and
    // kArmRight. Draw lists the groups that survive its erase, so a new arm group has to be added
    // there too.
    kFarArm,
    kFarLeg,
    kLegs,
    kLower,
    kTorso,
    kDetail,
    kApron,
    kNearLeg,
    kHead,
    kHair,
    kHat,
    kArmLeft,
    kArmRight,
    kItem,
    // Both hands share this group, separate from the arms, so no mask can tell the left hand from
    // the right.
    kHand,
};

// A base of 0 means the colour was not set, so a Look cannot ask for colour value 0 here. The
// shade is not looked at: a colour with a shade but no base still gives way to the fallback.
Colour2 Or(Colour2 c, Colour2 fallback) { return c.base != 0 ? c : fallback; }

// Turns a colour pair into a Paint. Fields not set here, such as the light that HatDraw changes,
// keep the defaults of Paint. A line of 0 asks for no outline.
Paint P(Colour2 c, int group, uint32_t line = 0, int shadeW = 1) {
    Paint p;
    p.base = c.base;
    p.shade = c.shade;
    p.group = group;
    p.line = line;
    p.shadeW = shadeW;
    return p;
}

// Maps the nominal head (12 x 11 seen from the front, 11 x 11 from the side) onto the real one.
struct HeadFrame {
    // The nominal origin (0,0) lands at x0, y0, and sx, sy are canvas units per nominal unit. A
    // front head 15 wide has sx = 15 / 12 = 1.25, so u = 6, the middle, lands 7.5 right of x0.
    // Values below 0 or past 12 are fine and reach outside the head, as ears and hair do.
    double x0, y0, sx, sy;
    Pt operator()(double u, double v) const { return {x0 + u * sx, y0 + v * sy}; }
};

bool IsSide(View v) { return v == View::Side; }
bool IsBackish(View v) { return v == View::Back || v == View::BackQuarter; }

// Paints one figure and keeps references to the canvas, look and pose, so those three must outlive
// it. Nearly every step depends on what is already on the canvas, either by covering it or by
// reading its group, so the order of calls is part of the picture.
class Painter {
public:
    // The side view's nominal width is 11 because Bones also makes a profile head one narrower. A
    // head 12 wide therefore gets a scale of exactly 1 in both views; changing one of the two
    // places alone would stretch the profile.
    Painter(Canvas& cv, const Look& lk, const Pose& ps) : cv_(cv), lk_(lk), ps_(ps), k_(Bones(lk, ps)) {
        const double nominalW = IsSide(ps.view) ? 11.0 : 12.0;
        hf_ = HeadFrame{k_.headX0, double(k_.headY0), k_.headW / nominalW, k_.headH / 11.0};
        // Settled once here, so that Arm can use the sleeve colour without asking whether the look
        // has one of its own.
        sleeve_ = Or(lk.sleeve, lk.top);
    }

    // The erase must come last, because the groups it spares can only be read once they are
    // painted.
    void Draw() {
        switch (ps_.view) {
            case View::Side: DrawSide(); break;
            default: DrawFrontOrBack(); break;
        }
        // A very large hiddenBelow stands for nothing hidden. Any smaller value is the row from
        // which the figure is cut off, as when something stands in front of it.
        if (ps_.hiddenBelow < 1e8) {
            Mask hidden = cv_.Box(-64, ps_.hiddenBelow, 160, 200);
            // Arms, hands and held things are taken out of the mask before erasing, so they stay
            // visible below the cut while torso, legs and head parts there vanish.
            for (int g : {kArmLeft, kArmRight, kFarArm, kHand, kItem}) hidden -= cv_.Group(g);
            cv_.Erase(hidden);
        }
    }

private:
    // ---- Shapes of the nominal head ------------------------------------------------------

    Mask HP(std::initializer_list<Pt> pts) const {
        // Each point is mapped on its own, so a shape written for the 12 x 11 head follows wider
        // or taller heads without separate outlines.
        std::vector<Pt> v;
        for (const Pt& p : pts) v.push_back(hf_(p.x, p.y));
        return cv_.Poly(v);
    }
    Mask HE(double u, double v, double ru, double rv) const {
        // The two radii scale separately: on a head that is wider than it is tall for its nominal
        // size, a circle comes out as a flat ellipse.
        const Pt c = hf_(u, v);
        return cv_.Ellipse(c.x, c.y, ru * hf_.sx, rv * hf_.sy);
    }
    Mask HB(double u, double v, double w, double h) const {
        // Here (u, v) is the top left corner, whereas HE takes a centre.
        const Pt c = hf_(u, v);
        return cv_.Box(c.x, c.y, w * hf_.sx, h * hf_.sy);
    }
    Mask HeadShape() const {
        // Built from the real size rather than through the head frame, so the corners stay evenly
        // round on a stretched head. A 12 x 11 head gets a radius of 11 * 0.38 = 4.18.
        return cv_.RoundBox(k_.headX0, k_.headY0, k_.headW, k_.headH, std::min(k_.headW, k_.headH) * 0.38);
    }
    // Flooring picks the whole pixel that holds the point, also for negative values, where a plain
    // cast would round toward zero and shift the dot by one.
    void HDot(double u, double v, uint32_t c) { cv_.Dot(std::floor(hf_(u, v).x), std::floor(hf_(u, v).y), c); }

    // ---- Limbs ------------------------------------------------------------------------------

    void Arm(int i, Pt hand, int group, bool far) {
        // The arm is one straight limb from shoulder to hand with no elbow. Its length is not held
        // to armLen: wherever the pose puts the hand, the arm stretches to it.
        const Pt sh = k_.shoulderAt[i];
        const double r = lk_.build.armT / 2.0;
        Colour2 sl = sleeve_;
        Colour2 skin = lk_.skin;
        // Far limbs use the shade colour as their base, with no shade and no outline, so they sink
        // behind the near ones.
        if (far) {
            sl = {sleeve_.shade, 0};
            skin = {lk_.skin.shade, 0};
        }
        // The sleeve stops a pixel short of the hand, which is drawn over its end.
        const double dx = hand.x - sh.x, dy = hand.y - sh.y;
        // The floor of 0.001 avoids a division by zero when the hand lies exactly on the shoulder;
        // dx and dy are then 0 and the cuff falls on the hand.
        const double len = std::max(0.001, std::sqrt(dx * dx + dy * dy));
        // One unit back along the arm. With the shoulder at (0, 0) and the hand at (3, 4), len is
        // 5 and the cuff is at (2.4, 3.2).
        const Pt cuff{hand.x - dx / len * 1.0, hand.y - dy / len * 1.0};
        const uint32_t line = far ? 0 : pal::Outline;
        // The bare forearm goes first and a little thinner, so the sleeve, which covers the first
        // 45 percent of the arm, laps over its upper end.
        if (lk_.shortSleeves) {
            const Pt mid{sh.x + dx * 0.45, sh.y + dy * 0.45};
            cv_.Fill(cv_.Capsule(mid, cuff, r - 0.35), P(skin, group, line));
            cv_.Fill(cv_.Capsule(sh, mid, r), P(sl, group, line));
        } else {
            cv_.Fill(cv_.Capsule(sh, cuff, r), P(sl, group, line));
            if (lk_.stripe != 0 && !far) {
                // A stripe down the outer side of the sleeve.
                const double out = IsSide(ps_.view) ? 0 : (i == 0 ? -1 : 1);
                // The stripe is moved one unit outward, so it is cut with the sleeve's own
                // capsule; otherwise a thin sleeve would let it stick out past its edge.
                cv_.Fill(cv_.Capsule({sh.x + out, sh.y + 1}, {cuff.x + out, cuff.y}, 0.5) & cv_.Capsule(sh, cuff, r), lk_.stripe, group);
            }
        }
        // Painted after the sleeve so that it covers the rounded end of the cuff.
        Hand(hand, far ? Colour2{lk_.skin.shade, 0} : lk_.skin, far);
    }

    void Hand(Pt at, Colour2 skin, bool far) {
        // The shade that P copied from the skin is cleared again on the next line, as a hand is
        // only about 2.5 by 2.2 units and is kept to one flat colour. HeldThing calls this a
        // second time to close a hand over chopsticks.
        Paint p = P(skin, kHand, far ? 0 : pal::Outline, 0);
        p.shade = 0;
        cv_.Fill(cv_.Ellipse(at.x, at.y, 1.25, 1.1), p);
    }

    // One leg from the hip to the sole, with its shoe; `which` 0 is the far or left leg.
    void Leg(int which, Pt hipAt, Pt ankle, bool sideShoe, bool far) {
        // The lower garment decides how a leg is built: shorts need two pieces, while trousers and
        // bare or stockinged legs are one capsule from hip to ankle. Robes and long skirts do not
        // come here when standing; their callers draw just the shoes.
        const double r = lk_.build.legT / 2.0;
        Colour2 upper = LegUpper(), lowerLeg = LegLower();
        Colour2 shoe = lk_.shoe;
        if (far) {
            upper = {upper.shade, 0};
            lowerLeg = {lowerLeg.shade, 0};
            shoe = {shoe.shade, 0};
        }
        // The front and back views pass far as false for both legs, so there the left leg is kLegs
        // and the right one kNearLeg.
        const int g = far ? kFarLeg : (which == 0 ? kLegs : kNearLeg);
        if (lk_.lower == Lower::Shorts) {
            // The knee is simply the midpoint of hip and ankle. The shin is drawn first and
            // thinner, then the wider shorts leg over it, which makes the hem stand out.
            const Pt knee{hipAt.x + (ankle.x - hipAt.x) * 0.5, hipAt.y + (ankle.y - hipAt.y) * 0.5};
            cv_.Fill(cv_.Capsule(knee, ankle, r - 0.3), P(lowerLeg, g));
            cv_.Fill(cv_.Capsule(hipAt, knee, r + 0.2), P(upper, g));
        } else {
            // Lower::Skirt and Lower::Mawashi also take this branch and show the leg colour all
            // the way up; the skirt is laid over it later.
            cv_.Fill(cv_.Capsule(hipAt, ankle, r), P(lk_.lower == Lower::Trousers ? upper : lowerLeg, g));
            if (lk_.stripe != 0 && lk_.lower == Lower::Trousers && !far) {
                const double sx = IsSide(ps_.view) ? 0 : (which == 0 ? -1 : 1);
                cv_.Fill(cv_.Capsule({hipAt.x + sx, hipAt.y + 1}, {ankle.x + sx, ankle.y - 1}, 0.5), lk_.stripe, g);
            }
        }
        // Callers place the ankle 1.5 above the sole, so adding it back gives the bottom edge, and
        // rounding puts the shoe on whole rows. With ankle.y = 28.5 the result is 29 and the shoe
        // fills rows 28 and 29; a foot lifted by 2 fills 26 and 27.
        const int soleRow = int(std::lround(ankle.y + 1.5)) - 1;
        // In profile the shoe reaches 1.5 behind the ankle and 3.5 ahead, since the figure faces
        // right. From the front the longer part points outward, left for leg 0 and right for leg
        // 1.
        Mask s = sideShoe ? cv_.RoundBox(ankle.x - 1.5, soleRow - 1, 5, 2, 0.9)
                          : cv_.Box(which == 0 ? ankle.x - 2.5 : ankle.x - 1.5, soleRow - 1, 4, 2);
        cv_.Fill(s, P(shoe, g, 0, 0));
    }

    // Shorts count as cloth here but not in LegLower, and that difference is what leaves the shin
    // bare.
    Colour2 LegUpper() const {
        switch (lk_.lower) {
            case Lower::Trousers:
            case Lower::Shorts: return lk_.lowerC;
            default: return lk_.legC;
        }
    }
    Colour2 LegLower() const { return lk_.lower == Lower::Trousers ? lk_.lowerC : lk_.legC; }

    // ---- Front, back and the quarter views --------------------------------------------------

    void DrawFrontOrBack() {
        const View v = ps_.view;
        const bool back = IsBackish(v);
        const bool quarter = v == View::FrontQuarter || v == View::BackQuarter;
        const Build& b = lk_.build;
        const double cx = k_.cx;
        // A quarter view is one narrower and half a unit to the right, so the right edge stays put
        // and the left one moves in: a torso 10 wide spans 11 to 21 from the front and 12 to 21 in
        // the quarter. Bones repeats this sum for the shoulders, and both must change together.
        const double tw = quarter ? b.torsoW - 1 : b.torsoW;
        const double tx = cx - tw / 2 + (quarter ? 0.5 : 0);

        // Behind everything: long hair and tails seen from the front.
        if (!back) HairBack();

        // Legs: the hips sit under the torso, the feet a little apart.
        const double hipSpread = std::max(2.0, tw / 2 - 2.5 + b.belly * 0.5);
        // A torso 10 wide without a belly puts the hips 2.5 either side of the middle; the floor
        // of 2 keeps the legs of a narrow figure from running into one.
        for (int i = 0; i < 2; ++i) {
            const double side = i == 0 ? -1 : 1;
            double hx = cx + side * hipSpread + (quarter ? 0.5 : 0);
            // The left hip moves in by another half unit, matching the left edge of the turned
            // torso.
            if (quarter && i == 0) hx += 0.5;
            const Pt hipAt{hx, k_.hip - 0.5};
            // footDx is counted from the foot's own hip, and a lift raises the ankle, so it
            // shortens the leg instead of moving the hip.
            const Pt ankle{hx + ps_.footDx[i], k_.sole - 1.5 - ps_.footLift[i]};
            // Robes and long skirts cover the legs, so just the shoes are drawn, on the same rows
            // Leg would use.
            if (lk_.lower != Lower::Robe && lk_.lower != Lower::LongSkirt) {
                Leg(i, hipAt, ankle, false, false);
            } else {
                const int soleRow = int(std::lround(ankle.y + 1.5)) - 1;
                cv_.Fill(cv_.Box(i == 0 ? ankle.x - 2.5 : ankle.x - 1.5, soleRow - 1, 4, 2), P(lk_.shoe, kLegs, 0, 0));
            }
        }

        // Arms that hang outside the torso go behind it; arms reaching across go in front.
        Pt hand[2];
        // Decides on which side of the torso each arm is painted; each arm is drawn exactly once,
        // in one of the three loops below.
        bool front[2];
        for (int i = 0; i < 2; ++i) {
            // A hand the pose leaves unset hangs at rest; a set one is used as it is.
            hand[i] = ps_.hand[i] ? *ps_.hand[i] : RestHand(i);
            // The hand must be more than one unit inside the torso on both sides. With tx = 11 and
            // tw = 10 that is x between 12 and 20, so a hand just grazing the edge still counts as
            // hanging beside the body.
            front[i] = hand[i].x > tx + 1 && hand[i].x < tx + tw - 1;
            if (back && hand[i].y < k_.shoulder + 2) front[i] = true;  // raised over the shoulder
        }
        for (int i = 0; i < 2; ++i)
            if (!front[i]) Arm(i, hand[i], i == 0 ? kArmLeft : kArmRight, false);

        // The garment comes before the torso, whose mask reaches one row below the hip, so the top
        // hangs over the waistband.
        LowerGarment(tx, tw);
        Torso(tx, tw, back, quarter);

        // The head, its hair and hat.
        if (ps_.heldBehind) HeldThing();
        // A thing held behind has just been painted, so the head and hat cover whatever part of it
        // they overlap.
        HeadAndHair();
        if (lk_.collarUp) {
            // A coat collar turned up round the chin.
            const int top = k_.shoulder;
            // Drawn after the head, so the points of the collar, which rise 2.5 above the
            // shoulder, lie over the chin.
            const Paint flap = P(lk_.top, kDetail, pal::Outline, 0);
            const double q = quarter ? 1.0 : 0.0;
            cv_.Fill(cv_.Poly({{tx + 0.5 + q, top + 1.5}, {cx - 2.5 + q, top - 2.5}, {cx - 1.5 + q, top + 1.5}}), flap);
            cv_.Fill(cv_.Poly({{tx + tw - 0.5, top + 1.5}, {cx + 2.5 + q, top - 2.5}, {cx + 1.5 + q, top + 1.5}}), flap);
        }

        // The cane comes before the front arms, so an arm that reaches across the body closes its
        // hand over the handle.
        if (lk_.cane && !back) Cane(hand[1]);
        for (int i = 0; i < 2; ++i)
            if (front[i] && ps_.held != Held::Bowl) Arm(i, hand[i], i == 0 ? kArmLeft : kArmRight, false);
        // Most things are painted over the front arms, but a bowl is painted first and the arms
        // after it, so the fingers lie over the bowl's side. The two loops around this line test
        // held for that reason.
        if (!ps_.heldBehind) HeldThing();
        for (int i = 0; i < 2; ++i)
            if (front[i] && ps_.held == Held::Bowl) Arm(i, hand[i], i == 0 ? kArmLeft : kArmRight, false);
    }

    // Used when the pose gives no hand, and by HeldThing to find the grip, so sticks and hand
    // agree even at rest.
    Pt RestHand(int i) const {
        const Pt sh = k_.shoulderAt[i];
        if (IsSide(ps_.view)) return {sh.x + 0.5, sh.y + k_.armLen};
        const double out = i == 0 ? -1 : 1;
        // A belly pushes the hands outward: with belly 0 they hang 1.2 outside the shoulder, with
        // belly 2 they hang 1.2 + 1.2 = 2.4 outside.
        return {sh.x + out * (1.2 + lk_.build.belly * 0.6), sh.y + k_.armLen - 0.5};
    }

    // For the front and back views; the profile has its own SideLower.
    void LowerGarment(double tx, double tw) {
        const Build& b = lk_.build;
        const int hip = k_.hip;
        const double bw = b.belly;
        switch (lk_.lower) {
            case Lower::Trousers:
            case Lower::Shorts:
                // Bridges the gap between the two leg capsules. A torso of 10 gives a piece 9 wide
                // without a belly and 11 wide with belly 2, centred either way.
                cv_.Fill(cv_.Box(tx - bw * 0.5 + 0.5, hip - 1, tw + bw - 1, 3), P(lk_.lowerC, kLower));
                break;
            case Lower::Skirt:
                // Flares by 1.5 on each side and ends four below the hip, so the legs already
                // painted show beneath the hem.
                cv_.Fill(cv_.Poly({{tx, double(hip - 1)}, {tx + tw, double(hip - 1)}, {tx + tw + 1.5, hip + 4.0},
                                   {tx - 1.5, hip + 4.0}}),
                         P(lk_.lowerC, kLower));
                break;
            case Lower::LongSkirt:
            case Lower::Robe:
                // The hem stops one above the sole, which leaves a row of the shoes in sight.
                cv_.Fill(cv_.Poly({{tx, double(hip - 1)}, {tx + tw, double(hip - 1)}, {tx + tw + 1.2, k_.sole - 1.0},
                                   {tx - 1.2, k_.sole - 1.0}}),
                         P(lk_.lowerC, kLower));
                if (lk_.lower == Lower::Robe && lk_.trim != 0 && !IsBackish(ps_.view)) {
                    // The robe's overlapping front edge.
                    const double ex = k_.cx + (ps_.view == View::FrontQuarter ? 1.5 : 0.5);
                    cv_.Fill(cv_.Capsule({ex, double(hip)}, {ex + 1.5, k_.sole - 2.0}, 0.5), lk_.trim, kLower);
                }
                break;
            // Nothing is painted here because Torso lays this garment over the body, and a fill at
            // this point would be covered again.
            case Lower::Mawashi:
                break;
        }
    }

    void Torso(double tx, double tw, bool back, bool quarter) {
        const Build& b = lk_.build;
        const int top = k_.shoulder, hip = k_.hip;
        // The plain box starts two rows down and ends at the same row as the rounded one, so only
        // the shoulders keep round corners and the waist stays square.
        Mask body = cv_.RoundBox(tx, top, tw, b.torsoH + 1, 2.2) | cv_.Box(tx, top + 2, tw, b.torsoH - 1);
        // The ellipse reaches b.belly past each side of the torso, so a belly of 2 makes the
        // figure four wider at its middle.
        if (b.belly > 0) body |= cv_.Ellipse(k_.cx + (quarter ? 0.5 : 0), hip - b.torsoH * 0.42, tw / 2 + b.belly, b.torsoH * 0.55);
        cv_.Fill(body, P(lk_.top, kTorso, 0, 1));
        // Read back straight after the fill, before any detail goes on top, so it holds the whole
        // torso and can clip collars, lapels and belts to it.
        Mask torso = cv_.Group(kTorso);
        // In a quarter view the middle of the chest moves 1.5 toward the side the figure is turned
        // to, and collar, buttons and neckwear follow it. The back details use k_.cx instead.
        const double cx = k_.cx + (quarter ? 1.5 : 0);

        // The band is clipped to the body because it is made wide enough for the belly; the piece
        // below the hip lies partly outside the torso and so is added unclipped.
        if (lk_.lower == Lower::Mawashi) {
            Mask band = cv_.Box(tx - b.belly - 1, hip - 3, tw + 2 * b.belly + 2, 4) & torso;
            cv_.Fill(band | cv_.Box(tx + 1, hip - 1, tw - 2, 3), P(lk_.lowerC, kLower));
            if (!back) cv_.Fill(cv_.Box(cx - 1.5, hip - 1, 3, 4), P(lk_.lowerC, kLower));
            if (lk_.neck == Neck::Rope) Rope(tx, tw, back);
            if (!back) {
                // Chest and belly button.
                cv_.Dot(cx - 3, top + 3, lk_.skin.shade);
                cv_.Dot(cx + 2, top + 3, lk_.skin.shade);
                cv_.Dot(cx - 0.5, hip - 5, lk_.skin.shade);
            }
            // Leaving here means this figure gets no lapels, buttons, neckwear, apron, belt or
            // bag, whatever the look says.
            return;
        }

        if (!back) {
            // The shirt triangle goes before the lapels so that their edges cover its sides.
            if (lk_.inner != 0) {
                const double w = quarter ? 1.5 : 2.2;
                cv_.Fill(cv_.Poly({{cx - w, top - 0.2}, {cx + w, top - 0.2}, {cx, top + 4.5}}) & torso, lk_.inner, kDetail);
            }
            if (lk_.trim != 0) {
                // Lapels or a kimono collar: two edges meeting in a V.
                cv_.Fill(cv_.Capsule({cx - 2.5, double(top)}, {cx, top + 5.0}, 0.55) & torso, lk_.trim, kDetail);
                cv_.Fill(cv_.Capsule({cx + 2.5, double(top)}, {cx, top + 5.0}, 0.55) & torso, lk_.trim, kDetail);
            }
            // Every second row from three below the shoulder, stopping short of the waist: with
            // top = 12 and hip = 20 the dots are on rows 15 and 17.
            if (lk_.buttons != 0)
                for (int y = top + 3; y < hip - 1; y += 2) cv_.Dot(std::floor(cx), y, lk_.buttons);
            Neckwear(cx, top, torso);
            if (lk_.apron.base != 0) {
                // With apronTop above 0 the apron has a bib starting just below the collar;
                // otherwise it begins at the waist, two above the hip.
                const int y0 = lk_.apronTop > 0 ? top + 2 : hip - 2;
                Mask apron = cv_.Box(tx + 1, y0, tw - 2, hip + 5 - y0);
                // The bib is one narrower on each side than the skirt part, and both kinds end
                // five below the hip.
                if (lk_.apronTop > 0) apron = cv_.Box(tx + 2, y0, tw - 4, hip - 2 - y0) | cv_.Box(tx + 1, hip - 2, tw - 2, 7);
                cv_.Fill(apron, P(lk_.apron, kApron, 0, 1));
                // Two dots at each shoulder stand for the straps and join the corners of the bib
                // to the shoulder line.
                if (lk_.apronTop > 0) {
                    cv_.Dot(tx + 1, top, lk_.apron.base);
                    cv_.Dot(tx + tw - 2, top, lk_.apron.base);
                    cv_.Dot(tx + 1, top + 1, lk_.apron.base);
                    cv_.Dot(tx + tw - 2, top + 1, lk_.apron.base);
                }
            }
            if (lk_.belt != 0) cv_.Fill(cv_.Box(tx, hip - 3, tw, 2) & (torso | cv_.Group(kApron)), lk_.belt, kDetail);
            if (lk_.camera) Camera(cx, top);
            // Seen from the front a backpack is just its two straps; the pack itself is drawn in
            // the back branch.
            if (lk_.backpack) {
                cv_.Fill(cv_.Box(tx + 1, top, 1, 5) & torso, lk_.extraC.shade, kDetail);
                cv_.Fill(cv_.Box(tx + tw - 2, top, 1, 5) & torso, lk_.extraC.shade, kDetail);
            }
        } else {
            if (lk_.neck == Neck::SailorCollar)
                cv_.Fill(cv_.Box(tx + 1, top, tw - 2, 4), P(lk_.neckC, kDetail, 0, 0));
            if (lk_.neck == Neck::Towel) cv_.Fill(cv_.Box(tx + 1, top, tw - 2, 2), P({pal::White, pal::Grey3}, kDetail));
            if (lk_.belt != 0) cv_.Fill(cv_.Box(tx, hip - 3, tw, 2) & torso, lk_.belt, kDetail);
            if (lk_.apron.base != 0) {
                // The apron strings tied in a bow on the back.
                cv_.Fill(cv_.Box(tx, hip - 2, tw, 1) & torso, lk_.apron.base, kDetail);
                // The bow sits on the figure's middle, not on the shifted chest line. Its loops
                // are outlined so they stand clear of a top of similar colour, and the tails come
                // last, over the knot.
                const double bx = k_.cx;
                cv_.Fill(cv_.Poly({{bx, hip - 1.5}, {bx - 3, hip - 3.5}, {bx - 3, hip + 0.5}}), P(lk_.apron, kApron, pal::Outline, 0));
                cv_.Fill(cv_.Poly({{bx, hip - 1.5}, {bx + 3, hip - 3.5}, {bx + 3, hip + 0.5}}), P(lk_.apron, kApron, pal::Outline, 0));
                cv_.Fill(cv_.Capsule({bx - 0.5, hip - 1.0}, {bx - 1.5, hip + 2.5}, 0.6), lk_.apron.base, kApron);
                cv_.Fill(cv_.Capsule({bx + 0.5, hip - 1.0}, {bx + 1.5, hip + 2.5}, 0.6), lk_.apron.base, kApron);
            }
            if (lk_.neck == Neck::Rope) Rope(tx, tw, back);
            if (lk_.backpack) {
                // Covers nearly the whole back, so it must follow the belt, collar and apron
                // strings it hides.
                cv_.Fill(cv_.RoundBox(tx + 1, top + 1, tw - 2, b.torsoH - 2, 1.5), P(lk_.extraC, kDetail, pal::Outline));
                cv_.Fill(cv_.Box(tx + 2, top + 4, tw - 4, 1), lk_.extraC.shade, kDetail);
            }
            if (lk_.trim != 0 && lk_.lower == Lower::Robe) {
                // A crest on the back of a haori.
                cv_.Fill(cv_.Ellipse(k_.cx, top + 3.5, 1.6, 1.6), lk_.trim, kDetail);
            }
        }
        if (lk_.bag && !back) {
            const double bx = tx + tw + 0.5;
            cv_.Fill(cv_.Capsule({tx + tw - 2, top + 0.5}, {bx, hip - 3.0}, 0.5), lk_.extraC.shade, kDetail);
        }
    }

    // Called for the front views only, with cx already shifted for a quarter turn. Most pieces are
    // not clipped to the torso and may rise half a row over the shoulder line; the sailor collar
    // is the one that uses the mask.
    void Neckwear(double cx, int top, const Mask& torso) {
        const Colour2 c = lk_.neckC;
        switch (lk_.neck) {
            case Neck::Tie:
                cv_.Fill(cv_.Box(cx - 1, top, 2, 1) | cv_.Poly({{cx - 1, top + 1.0}, {cx + 1, top + 1.0}, {cx + 1.3, top + 5.5}, {cx, top + 6.5}, {cx - 1.3, top + 5.5}}),
                         P(c, kDetail, 0, 0));
                break;
            case Neck::Scarf:
            case Neck::Neckerchief:
                cv_.Fill(cv_.Poly({{cx - 3.5, top - 0.5}, {cx + 3.5, top - 0.5}, {cx, top + 3.5}}), P(c, kDetail, 0, 0));
                break;
            case Neck::BowTie:
                // Two triangles meet point to point at (cx, top + 1.5), and the single darker dot
                // afterwards makes the knot.
                cv_.Fill(cv_.Poly({{cx - 3, top + 0.0}, {cx, top + 1.5}, {cx - 3, top + 3.0}}) |
                             cv_.Poly({{cx + 3, top + 0.0}, {cx, top + 1.5}, {cx + 3, top + 3.0}}),
                         P(c, kDetail, 0, 0));
                cv_.Dot(std::floor(cx - 0.5), top + 1, c.shade);
                break;
            case Neck::SailorCollar: {
                // The big collar in a V, and the scarf knotted at its point.
                Mask collar = cv_.Poly({{cx - 5.2, top - 0.3}, {cx + 5.2, top - 0.3}, {cx + 4.2, top + 2.5}, {cx, top + 5.5}, {cx - 4.2, top + 2.5}});
                // Cutting a smaller V out of the big one leaves a collar band with the neck
                // opening free, so what was painted at the throat stays visible.
                collar -= cv_.Poly({{cx - 2.5, top - 0.3}, {cx + 2.5, top - 0.3}, {cx, top + 3.5}});
                cv_.Fill(collar & torso, P(c, kDetail, 0, 0));
                // The scarf is red whatever neckC holds, since that colour belongs to the collar.
                cv_.Fill(cv_.Poly({{cx - 1.5, top + 3.0}, {cx + 1.5, top + 3.0}, {cx + 2.2, top + 6.5}, {cx, top + 5.0}, {cx - 2.2, top + 6.5}}),
                         P({pal::Red, pal::RedShade}, kDetail, 0, 0));
                break;
            }
            case Neck::Towel:
                // The towel ignores neckC as well and is white in each view; the second piece is
                // the end hanging down one side.
                cv_.Fill(cv_.RoundBox(cx - 4.5, top - 0.5, 9, 2.5, 1), P({pal::White, pal::Grey3}, kDetail));
                cv_.Fill(cv_.Box(cx + 1.5, top + 1, 2, 4), P({pal::White, pal::Grey3}, kDetail));
                break;
            case Neck::Rope:
            case Neck::None: break;
        }
    }

    void Rope(double tx, double tw, bool back) {
        const Build& b = lk_.build;
        // The rope starts one row above the band, which Torso and SideTorsoDetails put at hip - 3.
        // Its box is wide enough for the belly and is trimmed by the torso's group.
        const int y = k_.hip - 4;
        Mask rope = cv_.Box(tx - b.belly - 1, y, tw + 2 * b.belly + 2, 2) & cv_.Group(kTorso);
        cv_.Fill(rope, P({pal::White, pal::Grey3}, kDetail, 0, 1));
        // Three paper strips, five apart, hang in front; from behind there is a knot in their
        // place.
        if (!back) {
            // The paper zigzags hanging from the rope.
            for (double x : {k_.cx - 5.5, k_.cx - 0.5, k_.cx + 4.5}) {
                cv_.Fill(cv_.Poly({{x - 0.5, y + 2.0}, {x + 1.5, y + 2.0}, {x + 0.5, y + 4.0}, {x + 1.5, y + 5.0}, {x - 0.5, y + 5.0}}),
                         pal::Paper, kDetail);
            }
        } else {
            cv_.Fill(cv_.Ellipse(k_.cx, y + 0.5, 3, 2), P({pal::White, pal::Grey3}, kDetail, pal::Outline));
        }
    }

    void Camera(double cx, int top) {
        // The two straps run from the neck to the upper edge of the case and are drawn first, so
        // the case covers their ends.
        cv_.Fill(cv_.Capsule({cx - 3.5, double(top)}, {cx - 1.5, top + 4.0}, 0.5), pal::Ink, kDetail);
        cv_.Fill(cv_.Capsule({cx + 3.5, double(top)}, {cx + 1.5, top + 4.0}, 0.5), pal::Ink, kDetail);
        cv_.Fill(cv_.RoundBox(cx - 2.5, top + 4, 5, 3, 0.6), P({pal::Grey1, pal::Ink}, kDetail, pal::Outline, 0));
        cv_.Dot(std::floor(cx), top + 5, pal::Steel);
        cv_.Dot(std::floor(cx) - 2, top + 4, pal::Red);
    }

    void Cane(Pt hand) {
        // Reaches slightly past the sole so the tip touches the floor at any hand height. Filed
        // under kItem, the cane survives the erase at the end of Draw.
        cv_.Fill(cv_.Capsule({hand.x + 0.5, hand.y}, {hand.x + 1.0, k_.sole + 0.3}, 0.5), pal::WoodDark, kItem);
        cv_.Fill(cv_.Capsule({hand.x - 1.0, hand.y - 1.0}, {hand.x + 0.5, hand.y - 1.0}, 0.5), pal::WoodDark, kItem);
    }

    // ---- The side view (facing right) -----------------------------------------------------

    void DrawSide() {
        const Build& b = lk_.build;
        const double cx = k_.cx;
        // Half of the belly deepens the torso itself; the rest of the bulge is added as an ellipse
        // further down.
        const double td = b.torsoD + b.belly * 0.5;
        const double tx = cx - td / 2;
        // Index 0 is the far hand and 1 the near one. The far limbs are painted before the body
        // and the near ones after it, so the order of this method makes the depth.
        Pt hand[2] = {ps_.hand[0] ? *ps_.hand[0] : RestHand(0), ps_.hand[1] ? *ps_.hand[1] : RestHand(1)};

        Arm(0, hand[0], kFarArm, true);

        if (ps_.seated) {
            SeatedLegs(0, true);
        } else if (lk_.lower == Lower::Robe || lk_.lower == Lower::LongSkirt) {
            SideFoot(0, true);
        } else {
            Leg(0, {cx - 0.5, k_.hip - 0.5}, {cx - 0.5 + ps_.footDx[0], k_.sole - 1.5 - ps_.footLift[0]}, true, true);
        }

        // Unlike the front view, where it goes first, the hair is painted here after the far arm
        // and leg, so it falls between them and the torso.
        HairBack();
        SideLower(tx, td);

        // Torso, leaning forward from the hips when asked.
        const int top = k_.shoulder, hip = k_.hip;
        const double lean = ps_.lean;
        // Lean moves the shoulder edge while the hip edge stays in place, so the body tilts
        // instead of sliding.
        Mask body = cv_.Poly({{tx + lean, top + 0.0}, {tx + td + lean, top + 0.0}, {tx + td + 0.3, hip + 1.0}, {tx, hip + 1.0}});
        // Two small cuts take the corners off the shoulders, then a one-row strip puts back the
        // top line between them.
        body = (body - cv_.Box(tx + lean - 1, top, 2.2, 1.2)) - cv_.Box(tx + td + lean - 1.2, top, 2.2, 1.2);
        body |= cv_.Box(tx + lean + 1, double(top), td - 2, 1);
        // The ellipse is centred 1.5 inside the front edge with a radius of belly + 1.5, so it
        // sticks out by exactly the belly: 2 units for a belly of 2, and to the front only.
        if (b.belly > 0) body |= cv_.Ellipse(tx + td - 1.5, hip - b.torsoH * 0.4, b.belly + 1.5, b.torsoH * 0.5);
        // A stoop adds a rounded hump at the upper back; Bones moves the head forward to go with
        // it.
        if (b.stoop > 0) body |= cv_.Ellipse(tx + 1.5 + lean, top + 2.0, 3.0, 2.6);
        cv_.Fill(body, P(lk_.top, kTorso, 0, 1));
        SideTorsoDetails(tx, td);

        if (ps_.seated) {
            SeatedLegs(1, false);
        } else if (lk_.lower == Lower::Robe || lk_.lower == Lower::LongSkirt) {
            SideFoot(1, false);
        } else {
            // The near hip is one unit ahead of the far one, so the legs do not cover each other
            // fully when standing still.
            Leg(1, {cx + 0.5, k_.hip - 0.5}, {cx + 0.5 + ps_.footDx[1], k_.sole - 1.5 - ps_.footLift[1]}, true, false);
            // The skirt was already painted once behind the near leg; this second pass hangs it
            // over the thigh as well.
            if (lk_.lower == Lower::Skirt) SideLower(tx, td);
        }
        if (lk_.apron.base != 0) SideApron(tx, td);

        HeadAndHair();
        if (lk_.collarUp) {
            // The turned-up collar behind the neck.
            const double bx = tx + ps_.lean;
            cv_.Fill(cv_.Poly({{bx, top + 1.5}, {bx + 1.0, top - 3.0}, {bx + 3.5, top + 1.5}}), P(lk_.top, kDetail, pal::Outline, 0));
        }
        if (lk_.cane) Cane(hand[1]);
        // The same rule as in the front views: the near hand goes over a bowl but under anything
        // else. heldBehind is not consulted in profile.
        if (ps_.held != Held::Bowl) Arm(1, hand[1], kArmRight, false);
        HeldThing();
        if (ps_.held == Held::Bowl) Arm(1, hand[1], kArmRight, false);
    }

    void SideFoot(int which, bool far) {
        Colour2 shoe = far ? Colour2{lk_.shoe.shade, 0} : lk_.shoe;
        // Far and near feet are one unit apart, at the same offsets from the middle that DrawSide
        // gives to full legs.
        const double x = k_.cx - 0.5 + which + ps_.footDx[which];
        // The lift is cut to whole rows, so 1.9 raises the shoe by just one.
        const int row = k_.sole - int(ps_.footLift[which]);
        cv_.Fill(cv_.RoundBox(x - 1.5, row - 1, 5, 2, 0.9), P(shoe, far ? kFarLeg : kNearLeg, 0, 0));
    }

    void SeatedLegs(int which, bool far) {
        const double cx = k_.cx;
        const double hipY = k_.hip + 0.5;
        // Hip and knee share a height, so the thigh lies level, 6 units long, and the shin drops
        // from its end.
        const Pt hipAt{cx - 1.5 + which * 0.5, hipY};
        const Pt knee{cx + 4.5 + which * 0.5, hipY};
        // Short legs dangle from the stool.
        const double ankleY = std::min(k_.sole - 1.5, hipY + lk_.build.legH + 0.5);
        // The lower of the two limits is the floor. With hipY = 21.5, a legH of 5 ends at 27 and
        // the feet hang free, while a legH of 8 would reach 30 and is held at 28.5 for a sole of
        // 30.
        const Pt ankle{cx + 5.0 + which * 0.5, ankleY};
        const double r = lk_.build.legT / 2.0;
        Colour2 thigh = LegUpper(), shin = LegLower();
        // A short skirt covers the thigh and leaves the shin in the leg colour; a long skirt or
        // robe colours both.
        if (lk_.lower == Lower::Skirt || lk_.lower == Lower::LongSkirt || lk_.lower == Lower::Robe) thigh = lk_.lowerC;
        if (lk_.lower == Lower::LongSkirt || lk_.lower == Lower::Robe) shin = lk_.lowerC;
        Colour2 shoe = lk_.shoe;
        if (far) {
            thigh = {thigh.shade, 0};
            shin = {shin.shade, 0};
            shoe = {shoe.shade, 0};
        }
        const int g = far ? kFarLeg : kNearLeg;
        // The shin goes first so that the outlined thigh overlaps it at the knee.
        cv_.Fill(cv_.Capsule(knee, ankle, r - (lk_.lower == Lower::Shorts ? 0.3 : 0)), P(shin, g));
        cv_.Fill(cv_.Capsule(hipAt, knee, r + (lk_.lower == Lower::Skirt ? 0.4 : 0)), P(thigh, g, far ? 0 : pal::Outline));
        cv_.Fill(cv_.RoundBox(ankle.x - 1.5, ankle.y + 0.5, 5, 2, 0.9), P(shoe, g, 0, 0));
    }

    // May run twice for one figure, once behind the near leg and again in front of it for a skirt,
    // so it must paint the same shape each time.
    void SideLower(double tx, double td) {
        const int hip = k_.hip;
        switch (lk_.lower) {
            case Lower::Trousers:
            case Lower::Shorts:
                if (!ps_.seated) cv_.Fill(cv_.Box(tx + 0.5, hip - 1, td - 1, 3), P(lk_.lowerC, kLower));
                else cv_.Fill(cv_.Box(tx, hip - 1, td, 3), P(lk_.lowerC, kLower));
                break;
            case Lower::Skirt:
                // A seated skirt needs no shape of its own, because SeatedLegs paints the thighs
                // in its colour.
                if (ps_.seated) break;
                cv_.Fill(cv_.Poly({{tx, double(hip - 1)}, {tx + td, double(hip - 1)}, {tx + td + 1.5, hip + 4.0}, {tx - 1.5, hip + 4.0}}),
                         P(lk_.lowerC, kLower));
                break;
            case Lower::LongSkirt:
            case Lower::Robe:
                if (ps_.seated) {
                    cv_.Fill(cv_.Box(tx, hip - 1, td, 3), P(lk_.lowerC, kLower));
                    break;
                }
                // The hem follows the feet by 0.3 of their step: with the near foot 3 ahead, its
                // front corner moves 0.9 forward, while the far foot moves the back corner.
                cv_.Fill(cv_.Poly({{tx, double(hip - 1)}, {tx + td, double(hip - 1)}, {tx + td + 1.0 + ps_.footDx[1] * 0.3, k_.sole - 1.0},
                                   {tx - 1.0 + ps_.footDx[0] * 0.3, k_.sole - 1.0}}),
                         P(lk_.lowerC, kLower));
                break;
            case Lower::Mawashi: break;
        }
    }

    void SideTorsoDetails(double tx, double td) {
        const int top = k_.shoulder, hip = k_.hip;
        const Mask torso = cv_.Group(kTorso);
        // The front edge at shoulder height, lean included. Collars, buttons and camera hang from
        // it, so they move with the upper body.
        const double front = tx + td + ps_.lean;
        if (lk_.lower == Lower::Mawashi) {
            // The box runs from 3 behind the back to 5 past the front edge and is then cut to the
            // torso, so the band follows the belly's curve.
            cv_.Fill(cv_.Box(tx - 3, hip - 3, td + 8, 4) & torso, P(lk_.lowerC, kLower));
            if (lk_.neck == Neck::Rope) cv_.Fill(cv_.Box(tx - 3, hip - 4, td + 8, 2) & torso, P({pal::White, pal::Grey3}, kDetail));
            if (lk_.neck == Neck::Rope) cv_.Fill(cv_.Poly({{front - 0.5, hip - 2.0}, {front + 1.5, hip - 2.0}, {front + 0.5, hip + 1.0}}), pal::Paper, kDetail);
            return;
        }
        if (lk_.inner != 0) cv_.Fill(cv_.Poly({{front - 2.5, top - 0.2}, {front, top - 0.2}, {front, top + 4.0}}) & torso, lk_.inner, kDetail);
        if (lk_.trim != 0) cv_.Fill(cv_.Capsule({front - 2.5, double(top)}, {front - 0.5, top + 5.0}, 0.55) & torso, lk_.trim, kDetail);
        switch (lk_.neck) {
            // Edge on, a tie is a single column at the front, clipped so it does not float off the
            // chest.
            case Neck::Tie: cv_.Fill(cv_.Box(front - 1, top + 1, 1, 5) & torso, lk_.neckC.base, kDetail); break;
            case Neck::Scarf:
            case Neck::Neckerchief:
                cv_.Fill(cv_.Poly({{front - 4, top - 0.5}, {front + 0.5, top - 0.5}, {front + 0.5, top + 3.0}}), P(lk_.neckC, kDetail, 0, 0));
                break;
            case Neck::BowTie:
                cv_.Fill(cv_.Poly({{front - 1.5, top + 0.0}, {front + 1.2, top + 1.5}, {front - 1.5, top + 3.0}}), P(lk_.neckC, kDetail, 0, 0));
                break;
            case Neck::SailorCollar:
                // The flap of the collar lies on the back and the scarf at the chest is a separate
                // piece, always red as in the front view.
                cv_.Fill(cv_.Poly({{tx - 0.5, top - 0.3}, {tx + td - 1, top - 0.3}, {tx + 3, top + 4.0}, {tx - 0.5, top + 4.0}}), P(lk_.neckC, kDetail, 0, 0));
                cv_.Fill(cv_.Poly({{front - 2, top + 1.0}, {front + 0.8, top + 2.0}, {front + 0.8, top + 6.0}, {front - 1.5, top + 4.0}}),
                         P({pal::Red, pal::RedShade}, kDetail, 0, 0));
                break;
            case Neck::Towel: cv_.Fill(cv_.RoundBox(tx - 0.5, top - 0.5, td + 1, 2.5, 1), P({pal::White, pal::Grey3}, kDetail)); break;
            case Neck::Rope:
            case Neck::None: break;
        }
        // The rows are those of the front view, so the buttons keep their height when the figure
        // turns.
        if (lk_.buttons != 0)
            for (int y = top + 3; y < hip - 1; y += 2) cv_.Dot(std::floor(front - 1), y, lk_.buttons);
        if (lk_.belt != 0) cv_.Fill(cv_.Box(tx - 1, hip - 3, td + 3, 2) & torso, lk_.belt, kDetail);
        if (lk_.camera) {
            cv_.Fill(cv_.Capsule({tx + 2.5, double(top)}, {front - 1, top + 4.0}, 0.5) & torso, pal::Ink, kDetail);
            // The case straddles the front edge, 1.5 either side, and therefore is not clipped;
            // just its strap is kept to the torso.
            cv_.Fill(cv_.RoundBox(front - 1.5, top + 3.5, 3, 3, 0.6), P({pal::Grey1, pal::Ink}, kDetail, pal::Outline, 0));
            cv_.Dot(std::floor(front + 1), top + 4, pal::Steel);
        }
        if (lk_.backpack) {
            // Three of its four units lie behind the back and one overlaps it, so no gap opens
            // between pack and coat.
            cv_.Fill(cv_.RoundBox(tx - 3, top + 1, 4, lk_.build.torsoH - 2, 1.2), P(lk_.extraC, kDetail, pal::Outline));
            cv_.Fill(cv_.Box(tx + 1, top, 1, 5) & torso, lk_.extraC.shade, kDetail);
        }
        if (lk_.bag) cv_.Fill(cv_.Capsule({tx + 2, top + 0.5}, {tx + 2.5, hip - 3.0}, 0.5) & torso, lk_.extraC.shade, kDetail);
    }

    void SideApron(double tx, double td) {
        const int top = k_.shoulder, hip = k_.hip;
        // Lean is left out because the apron hangs from the hips, which do not move. The bib adds
        // it separately further down.
        const double front = tx + td;
        Mask apron = cv_.Empty();
        if (ps_.seated) {
            // On a seated figure the apron lies flat along the thigh instead of hanging.
            apron = cv_.Box(front - 1.5, hip - 2, 6, 3);
        } else {
            // The hem swings out when the near foot steps forward, by 0.3 of the step. The max
            // with 0 stops it from being pulled into the leg when that foot is behind.
            apron = cv_.Poly({{front - 1.5, hip - 2.0}, {front + 0.5, hip - 2.0}, {front + 1.5 + std::max(0.0, ps_.footDx[1]) * 0.3, hip + 5.0},
                              {front - 1.5, hip + 5.0}});
        }
        if (lk_.apronTop > 0) apron |= cv_.Box(front - 1.5 + ps_.lean, top + 2, 2, hip - top - 2);
        cv_.Fill(apron, P(lk_.apron, kApron, 0, 1));
        // The apron string round the waist, kept to those pixels that still belong to the torso.
        cv_.Fill(cv_.Box(tx, hip - 2, td, 1) & cv_.Group(kTorso), lk_.apron.base, kApron);
    }

    // ---- Head, face, hair and hat -----------------------------------------------------------

    void HeadAndHair() {
        // Face, hair, hat and then glasses or beard are painted in that order: a fringe may cover
        // the brows, a hat covers the hair, and what is worn on the face ends on top.
        const View v = ps_.view;
        Mask head = HeadShape();
        // Ears, and in profile the nose.
        if (v == View::Front || v == View::Back) {
            // Ears and nose join the head mask before the fill, so a single outline runs round
            // them and no line separates an ear from the cheek.
            head |= HE(-0.4, 6.0, 0.9, 1.3);
            head |= HE(12.4, 6.0, 0.9, 1.3);
        } else if (v == View::Side) {
            head |= HB(10.8, 5.5, 1.0, 1.2);
        } else if (v == View::FrontQuarter) {
            // A turned head shows one ear, on the side away from where it faces: left from the
            // front, right from behind.
            head |= HE(-0.3, 6.0, 0.9, 1.3);
        } else {
            head |= HE(12.3, 6.0, 0.9, 1.3);
        }
        cv_.Fill(head, P(lk_.skin, kHead, pal::Outline, 1));
        if (lk_.hair == Hair::Bald && !IsSide(v)) {
            // The light on a bald head.
            cv_.Dot(std::floor(hf_(3.5, 1.0).x), std::floor(hf_(3.5, 1.0).y), pal::Paper);
        }

        if (!IsBackish(v)) Face();
        HairFront();
        HatDraw();
        if (!IsBackish(v)) FaceOverHair();
    }

    // The face inside the head box, in the nominal head's coordinates: in a sprite every
    // feature is a pixel or two; a portrait gets its own, finer face.
    void Face() {
        const View v = ps_.view;
        const Expr e = ps_.expr;
        const uint32_t eye = pal::Ink;
        const uint32_t mouth = e == Expr::Slurp || e == Expr::Shout ? pal::RedShade : lk_.skin.shade;
        // At a scale of 2 or more a nominal pixel would be a coarse block, so the finer
        // PortraitFace takes over and the rest of this method is skipped.
        const bool big = cv_.Scale() >= 2;
        std::vector<double> eyes;  // eye columns
        double mouthU = 5.5;
        if (v == View::Front) {
            eyes = {2.5, 8.5};
            mouthU = 5.5;
        } else if (v == View::FrontQuarter) {
            // Eyes and mouth move 1.5 to 2.5 to the right for the quarter view. FaceOverHair
            // repeats these columns, and its glasses miss the eyes if the two differ.
            eyes = {5.0, 10.0};
            mouthU = 8.0;
        } else {  // Side
            eyes = {8.5};
            mouthU = 9.5;
        }
        const double eyeV = 5.0;
        if (big) {
            PortraitFace(eyes, mouthU);
            return;
        }
        for (double u : eyes) {
            // A closed eye is one row and, except in profile, two wide; an open one is two rows
            // high and one wide.
            if (e == Expr::Blink || e == Expr::Happy || e == Expr::Chew) {
                HDot(u, eyeV + 1, eye);
                if (v != View::Side) HDot(u + 1, eyeV + 1, eye);
            } else {
                HDot(u, eyeV, eye);
                HDot(u, eyeV + 1, eye);
                // The lash points away from the nose: eyes left of column 6 get it on the left,
                // the others on the right.
                if (lk_.female && v != View::Side) HDot(u + (u < 6 ? -1 : 1), eyeV, eye);
                if (lk_.female && v == View::Side) HDot(u + 1, eyeV, eye);
            }
        }
        if (lk_.blush && v != View::Side) {
            for (double u : eyes) HDot(u + (u < 6 ? -1 : 1), eyeV + 2, pal::Blush);
        } else if (lk_.blush) {
            HDot(eyes[0] - 1, eyeV + 2, pal::Blush);
        }
        // Only the stern brows are made here; the grumpy ones must lie over the hair and wait for
        // FaceOverHair.
        if (lk_.mood == Mood::Stern && v != View::Side)
            for (double u : eyes) {
                HDot(u - 0.5, eyeV - 1.6, lk_.hairC.base != 0 ? lk_.hairC.base : pal::Ink);
                HDot(u + 0.5, eyeV - 1.6, lk_.hairC.base != 0 ? lk_.hairC.base : pal::Ink);
            }

        // The mouth.
        switch (e) {
            case Expr::Slurp:
            case Expr::Shout:
                // Two dots above and one below make a round open mouth; a profile has one in each
                // row.
                HDot(mouthU - 0.5, 8.2, pal::RedShade);
                if (v != View::Side) HDot(mouthU + 0.5, 8.2, pal::RedShade);
                HDot(mouthU - 0.5, 9.2, pal::RedShade);
                break;
            case Expr::Chew:
                HDot(mouthU - 0.5, 8.2, lk_.skin.shade);
                break;
            case Expr::Happy:
                if (v != View::Side) {
                    HDot(mouthU - 1, 8.0, pal::RedShade);
                    HDot(mouthU, 8.0, pal::RedShade);
                } else {
                    HDot(mouthU, 8.0, pal::RedShade);
                }
                break;
            case Expr::Effort:
                // Teeth set.
                HDot(mouthU - 0.5, 8.2, pal::Paper);
                if (v != View::Side) HDot(mouthU + 0.5, 8.2, pal::Paper);
                break;
            default:
                // Mood shapes the mouth only when the expression leaves it alone, so a sly
                // customer who slurps or shouts loses the smile for that pose. In profile the
                // moods share the plain mouth.
                if (lk_.mood == Mood::Sly && v != View::Side) {
                    // A crooked smile.
                    HDot(mouthU - 0.5, 8.2, mouth);
                    HDot(mouthU + 0.5, 8.2, mouth);
                    // One corner sits a row higher, which makes the smile crooked.
                    HDot(mouthU + 1.5, 7.2, mouth);
                } else if (lk_.mood == Mood::Grumpy && v != View::Side) {
                    HDot(mouthU - 1.5, 8.2, pal::Outline);
                    HDot(mouthU - 0.5, 8.2, pal::Outline);
                    HDot(mouthU + 0.5, 8.2, pal::Outline);
                } else if (lk_.mood == Mood::Cheerful && v != View::Side) {
                    HDot(mouthU - 1, 8.2, mouth);
                    HDot(mouthU, 8.2, mouth);
                    HDot(mouthU - 1, 8.8, pal::RedShade);
                } else {
                    HDot(mouthU - (v == View::Side ? 0 : 0.5), 8.2, mouth);
                    if (v != View::Side) HDot(mouthU + 0.5, 8.2, mouth);
                }
                break;
        }
    }

    // The face of a portrait, drawn at its own size: eyes with a light in them, brows, a nose.
    void PortraitFace(const std::vector<double>& eyes, double mouthU) {
        const Expr e = ps_.expr;
        // A bald head gets grey brows even if it has a hair colour.
        const uint32_t brow = lk_.hairC.base != 0 && lk_.hair != Hair::Bald ? lk_.hairC.shade : pal::Grey2;
        for (double u : eyes) {
            // Eyes are given as pixel columns, and half a unit turns them into centres: 2.5 and
            // 8.5 become 3 and 9, even about the middle at 6.
            const double c = u + 0.5;
            const double out = c < 6 ? -1 : 1;  // toward the ear
            if (e == Expr::Blink || e == Expr::Happy || e == Expr::Chew) {
                // Taking a second ellipse 0.6 lower away from the first leaves a thin arc, the lid
                // of a closed or smiling eye.
                cv_.Fill(HE(c, 6.4, 1.25, 1.1) - HE(c, 7.0, 1.3, 1.1), pal::Ink, kHead);
            } else {
                cv_.Fill(HE(c, 5.9, 1.0, 1.35), pal::Ink, kHead);
                // The spot of light sits up and to the left in both eyes, not mirrored, so that it
                // seems to come from one lamp.
                cv_.Fill(HE(c - 0.3, 5.3, 0.4, 0.45), pal::White, kHead);
                if (lk_.female) cv_.Fill(cv_.Capsule(hf_(c - 1.0, 4.6), hf_(c + 1.0 * out + 0.3 * out, 4.4), 0.3 * hf_.sy), pal::Ink, kHead);
            }
            // Brows: level when calm, slanted down toward the nose when stern.
            const bool stern = lk_.mood == Mood::Stern || lk_.mood == Mood::Grumpy;
            // v grows downward, so a stern brow at 4.0 near the nose and 3.2 outside slants down
            // toward the nose; a calm one differs by just 0.1.
            const Pt inner = hf_(c - 1.0 * out, stern ? 4.0 : 3.7), outer = hf_(c + 1.1 * out, stern ? 3.2 : 3.6);
            cv_.Fill(cv_.Capsule(inner, outer, 0.32 * hf_.sy), brow, kHead);
            if (lk_.blush) cv_.Fill(HE(c + 0.6 * out, 7.6, 1.0, 0.5), pal::Blush, kHead);
        }
        cv_.Fill(HE(6.0, 7.2, 0.4, 0.3), lk_.skin.shade, kHead);
        const double mc = mouthU + 0.5;
        switch (e) {
            case Expr::Happy:
            case Expr::Shout:
            case Expr::Slurp: {
                // The smile is the lower half of an ellipse, cut at its middle line by the box,
                // while shouting and slurping keep the full round.
                Mask open = e == Expr::Happy ? HE(mc, 8.5, 1.5, 1.2) & HB(mc - 2, 8.5, 4, 2) : HE(mc, 8.9, 1.2, 1.2);
                cv_.Fill(open, pal::RedShade, kHead);
                // Clipped to the mouth opening, since the tongue's ellipse reaches below it.
                cv_.Fill(open & HE(mc, 9.7, 0.9, 0.5), pal::Pink, kHead);
                break;
            }
            default:
                cv_.Fill(cv_.Capsule(hf_(mc - 1.0, 8.6), hf_(mc + 1.0, 8.6), 0.28 * hf_.sy), pal::Outline, kHead);
                break;
        }
    }

    // What sits on a face over the hair: glasses, moustache, beard.
    void FaceOverHair() {
        const View v = ps_.view;
        // Beard and moustache need a colour even if the look gives no hair colour, so grey stands
        // in.
        const Colour2 hc = lk_.hairC.base != 0 ? lk_.hairC : Colour2{pal::HairGrey, pal::Grey2};
        std::vector<double> eyes = v == View::Front ? std::vector<double>{2.5, 8.5}
                                   : v == View::FrontQuarter ? std::vector<double>{5.0, 10.0}
                                                             : std::vector<double>{8.5};
        const double mouthU = v == View::Front ? 5.5 : v == View::FrontQuarter ? 8.0 : 9.5;
        // Sunglasses win over glasses and monocle if a look sets more than one.
        if (lk_.sunglasses) {
            for (double u : eyes) {
                Mask lens = HB(u - 1.3, 4.0, v == View::Side ? 3.0 : 3.2, 2.6);
                cv_.Fill(lens, P({pal::Ink, 0}, kDetail, 0, 0));
                HDot(u - 0.8, 4.3, pal::Grey2);
            }
            // The bridge joins both lenses; a profile has just one eye, so there an arm runs back
            // toward the ear, and eyes[1] must not be read.
            if (v != View::Side) cv_.Fill(HB(eyes[0], 4.2, eyes[1] - eyes[0], 0.9), pal::Ink, kDetail);
            else cv_.Fill(HB(2.0, 4.6, 6.0, 0.8), pal::Ink, kDetail);
        } else if (lk_.glasses || lk_.monocle) {
            // Light lenses with the eyes showing through, under a dark rim.
            const uint32_t frame = lk_.monocle ? pal::YellowShade : pal::Ink;
            for (size_t i = 0; i < eyes.size(); ++i) {
                // Seen from the front the monocle goes on the second eye. In profile the one
                // visible eye gets it.
                if (lk_.monocle && i == 0 && eyes.size() > 1) continue;
                const double u = eyes[i];
                const double w = v == View::Side ? 2.0 : 3.0;
                const double u0 = v == View::Side ? u - 0.5 : u - 1.0;
                cv_.Fill(HB(u0, 5.0, w, 1.9), pal::SkyLight, kDetail);
                cv_.Fill(HB(u0, 4.0, w, 1.0), frame, kDetail);
                // The lens has just covered the eye that Face drew, so its two pixels are put back
                // on top.
                HDot(u, 5.0, pal::Ink);
                HDot(u, 6.0, pal::Ink);
            }
            // Fills exactly the gap between the rims: from the front these span 1.5 to 4.5 and 7.5
            // to 10.5, and the bridge runs from 4.5 to 7.5.
            if (lk_.glasses && v != View::Side) cv_.Fill(HB(eyes[0] + 2.0, 4.0, eyes[1] - eyes[0] - 3.0, 1.0), frame, kDetail);
            if (lk_.glasses && v == View::Side) cv_.Fill(HB(3.5, 4.0, 4.5, 1.0), frame, kDetail);
            if (lk_.monocle) {
                // The start of its chain.
                const Pt a = hf_(eyes.back() + (v == View::Side ? -1.0 : 1.5), 7.2);
                cv_.Line(a, {a.x + (v == View::Side ? -0.6 : 0.6), a.y + 1.2}, pal::YellowShade);
            }
        }
        // Sprites only; a portrait has its slanted brows from PortraitFace already.
        if (lk_.mood == Mood::Grumpy && ps_.expr != Expr::Happy && cv_.Scale() < 2) {
            // Brows drawn down hard over the eyes, toward the nose.
            for (double u : eyes) {
                // The step toward the nose: for the eye at 2.5 the dots fall at 2.5 and 3.5 on row
                // 4 and at 1.5 on row 3, so the brow rises outward.
                const double in = v == View::Side ? 1 : (u < 6 ? 1 : -1);
                HDot(u, 4.0, pal::Ink);
                HDot(u + in, 4.0, pal::Ink);
                HDot(u - in, 3.0, pal::Ink);
            }
        }
        if (lk_.mood == Mood::Grumpy && ps_.expr != Expr::Happy) {
            // The throbbing vein of a temper, on the temple over the hair.
            const double u = v == View::Side ? 7.5 : 10.0;
            HDot(u, 1.5, pal::Red);
            HDot(u + 1, 2.5, pal::Red);
            HDot(u + 1, 1.5, pal::RedShade);
        }
        if (lk_.beard) {
            Mask beard = cv_.Empty();
            if (v == View::Side) beard = HP({{4.0, 5.5}, {7.0, 7.5}, {10.8, 7.0}, {10.5, 10.5}, {8.0, 12.3}, {5.0, 11.5}, {3.0, 8.0}});
            else if (v == View::FrontQuarter) beard = HP({{0.5, 6.0}, {3.0, 7.5}, {12.0, 7.0}, {11.5, 10.5}, {8.0, 12.5}, {3.5, 11.5}, {0.5, 9.0}});
            else beard = HP({{-0.5, 5.5}, {2.0, 7.8}, {10.0, 7.8}, {12.5, 5.5}, {12.0, 9.5}, {8.5, 12.6}, {3.5, 12.6}, {0.0, 9.5}});
            // Opens a gap for the mouth, which Face painted earlier and the beard would otherwise
            // cover.
            beard -= HB(mouthU - (v == View::Side ? 1.0 : 1.2), 8.2, 2.4, 0.9);
            cv_.Fill(beard, P(hc, kHair, 0, 1));
        }
        // Comes after the beard, so it lies over the beard's upper edge.
        if (lk_.moustache) {
            if (v == View::Side) {
                cv_.Fill(HP({{8.0, 7.0}, {11.2, 6.8}, {11.0, 8.0}, {8.0, 8.2}}), P(hc, kHair, 0, 0));
            } else {
                cv_.Fill(HP({{mouthU - 3.2, 8.2}, {mouthU - 1, 6.9}, {mouthU + 1, 6.9}, {mouthU + 3.2, 8.2}, {mouthU, 7.9}}), P(hc, kHair, 0, 0));
            }
        }
    }

    // Hair that hangs behind the body (drawn first).
    void HairBack() {
        const View v = ps_.view;
        const Colour2 hc = lk_.hairC;
        const double bodyBottom = k_.shoulder + 6;
        // Undoes the head mapping: it finds the nominal v that lands six below the shoulder. With
        // headY0 = 2, shoulder = 12 and a scale of 1 that is 16. Long hair thus ends at the same
        // place on the body for any head size.
        const double downV = (bodyBottom - k_.headY0) / hf_.sy;
        switch (lk_.hair) {
            case Hair::Long:
                if (v == View::Side) cv_.Fill(HP({{1.5, 3.0}, {6.5, 3.0}, {6.0, downV}, {-0.5, downV - 0.5}, {-1.2, 6.0}}), P(hc, kBackHair, 0, 1));
                else cv_.Fill(HB(-1.2, 3.0, 14.4, downV - 3.0), P(hc, kBackHair, 0, 1));
                break;
            case Hair::Twintails:
                if (v == View::Side) {
                    cv_.Fill(HE(0.5, 9.0, 2.3, 5.0), P(hc, kBackHair, 0, 1));
                } else {
                    cv_.Fill(HE(-2.2, 9.5, 2.1, 5.2), P(hc, kBackHair, pal::Outline, 1));
                    cv_.Fill(HE(14.2, 9.5, 2.1, 5.2), P(hc, kBackHair, pal::Outline, 1));
                }
                break;
            case Hair::Ponytail:
                // Seen from the front a ponytail is hidden and nothing is drawn; from behind
                // BackHair draws it over the back.
                if (v == View::Side) cv_.Fill(HP({{-0.5, 3.0}, {1.5, 3.5}, {0.5, 11.5}, {-2.5, 10.5}}), P(hc, kBackHair, 0, 1));
                break;
            default: break;
        }
    }

    void HairFront() {
        const View v = ps_.view;
        Colour2 hc = lk_.hairC;
        // Here a missing hair colour means no hair, unlike the beard, which falls back to grey.
        if (lk_.hair == Hair::None || hc.base == 0) return;
        Paint p = P(hc, kHair, 0, 1);
        Mask m = cv_.Empty();
        // Headband and sweatband leave the crown open, so the hair above them is kept whole.
        const bool hatOn = lk_.hat != Hat::None && lk_.hat != Hat::Headband && lk_.hat != Hat::Sweatband;
        if (v == View::Side) m = SideHair();
        else if (IsBackish(v)) m = BackHair();
        else m = FrontHair();
        // Cuts with the same mask HatDraw fills afterwards, so what remains is the hair that shows
        // around the hat.
        if (hatOn) m -= HatMask();
        cv_.Fill(m, p);
        // A bun or a ponytail's band and the tails' ties.
        if (lk_.hair == Hair::Twintails) {
            // The look's hat band colour also serves for the ties, with red when none is set.
            const uint32_t tie = lk_.hatBand != 0 ? lk_.hatBand : pal::Red;
            if (v == View::Side) HDot(1.0, 4.5, tie);
            else {
                HDot(-1.5, 4.8, tie);
                HDot(13.0, 4.8, tie);
            }
        }
    }

    Mask FrontHair() const {
        const View v = ps_.view;
        const bool q = v == View::FrontQuarter;
        const double sh = q ? 1.2 : 0.0;  // the quarter view shows more of the head's left side
        // Slides a point of the fringe sideways, most at the middle and less toward the sides, so
        // the hair seems to turn with the head. In the quarter view 6 becomes 7.2, 9 becomes 9.75
        // and 3.5 becomes 4.325; from the front nothing moves.
        auto S = [&](double u) { return u + sh * (1.0 - std::abs(u - 6.0) / 8.0); };
        Mask m = cv_.Empty();
        switch (lk_.hair) {
            case Hair::Short:
            case Hair::Messy:
            case Hair::Ponytail:
            case Hair::Buzz:
                if (lk_.hair == Hair::Buzz) {
                    // A cropped cap: the box cuts the ellipse off at v = -3 + 4.6 = 1.6, high on
                    // the forehead.
                    m = HE(6.0, 3.0, 6.9, 4.0) & HB(-2, -3, 16, 4.6);
                    break;
                }
                // The outline goes up the left side, over the crown and down the right, then
                // returns along the forehead, where the alternating depths of 4.2 and about 3 make
                // the locks of the fringe.
                m = HP({{-0.8, 6.5}, {-1.0, 3.0}, {0.8, -0.4}, {S(3.5), -1.5}, {S(6.0), -1.8}, {S(9.0), -1.4}, {11.4, -0.4}, {13.0, 3.0},
                        {12.8, 6.5}, {11.7, 6.5}, {11.3, 3.6}, {S(9.8), 4.2}, {S(8.4), 2.9}, {S(6.8), 4.2}, {S(5.2), 3.0},
                        {S(3.4), 4.2}, {1.3, 3.4}, {0.8, 6.5}});
                if (lk_.hair == Hair::Messy) m |= HP({{1.0, 0.5}, {-1.6, -0.6}, {2.5, -1.0}}) | HP({{9.0, -1.0}, {13.5, -0.8}, {11.5, 1.0}});
                // Replaces the short cut instead of adding to it: combed-back hair has a smooth,
                // higher hairline and no fringe.
                if (lk_.hair == Hair::Ponytail) m = HP({{-0.8, 6.0}, {-0.9, 2.8}, {1.0, -0.4}, {6.0, -1.6}, {11.0, -0.4}, {12.9, 2.8}, {12.8, 6.0},
                                                      {11.8, 6.0}, {11.0, 2.6}, {S(6.5), 1.8}, {1.0, 2.6}, {0.8, 6.0}});
                break;
            case Hair::Spiky:
                m = HP({{-0.8, 6.0}, {-1.2, 2.0}, {-2.2, 0.0}, {0.4, 0.2}, {0.5, -2.0}, {2.5, -0.9}, {S(3.6), -3.3}, {S(5.2), -1.4}, {S(7.0), -3.6},
                        {S(8.2), -1.3}, {S(10.2), -2.8}, {11.0, -0.6}, {13.8, -0.6}, {12.9, 2.0}, {12.8, 6.0}, {11.7, 6.0}, {11.4, 3.4},
                        {S(9.5), 4.0}, {S(8.3), 3.0}, {S(6.6), 4.0}, {S(5.0), 3.0}, {S(3.4), 4.0}, {1.2, 3.4}, {0.8, 6.0}});
                break;
            case Hair::Parted:
                // The inner edge drops from 2.0 on the right to 4.4 on the left, which puts the
                // parting off centre.
                m = HP({{-0.8, 6.5}, {-0.9, 2.5}, {1.0, -0.4}, {S(5.0), -1.6}, {S(9.0), -1.3}, {11.8, 0.2}, {12.9, 3.0}, {12.8, 6.5},
                        {11.8, 6.5}, {11.4, 3.0}, {S(8.5), 2.0}, {S(4.6), 3.4}, {1.5, 4.4}, {0.8, 6.5}});
                break;
            case Hair::Long:
            case Hair::Bob:
            case Hair::Twintails: {
                // Straight bangs and the hair falling past the cheeks.
                const double side = lk_.hair == Hair::Bob ? 10.5 : lk_.hair == Hair::Long ? 11.5 : 7.5;
                // The inner edges of the side strands are thick - 1.2 and 13.2 - thick: 1.0 and
                // 11.0 for a bob, 0.4 and 11.6 for the others, even about the middle.
                const double thick = lk_.hair == Hair::Bob ? 2.2 : 1.6;
                m = HP({{-1.2, side}, {-1.2, 2.5}, {0.8, -0.6}, {S(6.0), -1.6}, {11.2, -0.6}, {13.2, 2.5}, {13.2, side},
                        {12.0 - thick + 1.2, side}, {11.0, 3.2}, {S(8.5), 4.0}, {S(6.0), 3.4}, {S(3.5), 4.0}, {1.0, 3.2},
                        {thick - 1.2, side}});
                if (q) m -= HB(10.5, 4.5, 2.0, side);  // the far side hides behind the face
                break;
            }
            case Hair::Bun:
                m = HP({{-0.8, 5.5}, {-0.9, 2.5}, {1.0, -0.3}, {6.0, -1.2}, {11.0, -0.3}, {12.9, 2.5}, {12.8, 5.5}, {11.8, 5.5},
                        {11.0, 2.2}, {S(6.0), 1.4}, {1.0, 2.2}, {0.8, 5.5}});
                m |= HE(S(6.0), -1.6, 2.6, 2.0);
                break;
            case Hair::Bald:
                // Two patches above the ears and nothing between them, so the crown stays skin.
                m = HP({{-1.0, 7.5}, {-0.9, 3.0}, {0.6, 2.2}, {1.4, 4.0}, {1.0, 7.5}}) |
                    HP({{13.0, 7.5}, {12.9, 3.0}, {11.4, 2.2}, {10.6, 4.0}, {11.0, 7.5}});
                break;
            case Hair::Mohawk:
                m = HP({{S(4.2), 2.0}, {S(3.4), -1.8}, {S(4.6), -1.2}, {S(5.0), -4.4}, {S(6.2), -2.0}, {S(7.4), -4.2}, {S(7.6), -1.0},
                        {S(8.8), -2.0}, {S(7.8), 2.0}});
                break;
            case Hair::Curly: {
                m = cv_.Empty();
                // Overlapping discs along the head's edge make the curls. The box closes the crown
                // between them, and the last polygon cuts the face free again.
                const double pts[][2] = {{-0.6, 5.5}, {-0.8, 2.5}, {1.0, 0.0}, {3.5, -1.2}, {6.0, -1.6}, {8.5, -1.2}, {11.0, 0.0}, {12.8, 2.5}, {12.6, 5.5}};
                for (const auto& pt : pts) m |= HE(S(pt[0]), pt[1], 2.1, 2.0);
                m |= HB(0.0, 0.0, 12.0, 2.2);
                m -= HP({{1.8, 6.0}, {1.8, 3.2}, {6.0, 2.4}, {10.2, 3.2}, {10.2, 6.0}});
                break;
            }
            case Hair::Topknot:
                m = HP({{-0.8, 6.0}, {-0.9, 2.5}, {1.0, -0.3}, {6.0, -1.2}, {11.0, -0.3}, {12.9, 2.5}, {12.8, 6.0}, {11.8, 6.0},
                        {11.0, 2.0}, {S(6.0), 1.2}, {1.0, 2.0}, {0.8, 6.0}});
                // The knot: a short tail of hair folded forward over the crown.
                m |= HB(S(6.0) - 1.0, -2.2, 2.0, 2.4) | HE(S(6.0), -2.4, 2.4, 0.9);
                break;
            case Hair::None: break;
        }
        return m;
    }

    Mask BackHair() const {
        const View v = ps_.view;
        const bool q = v == View::BackQuarter;
        // Nearly the whole back of the head, down to v = 10 of 11; most styles start from it and
        // add their own shape.
        Mask full = HP({{-1.0, 8.5}, {-1.0, 2.5}, {0.8, -0.5}, {6.0, -1.7}, {11.2, -0.5}, {13.0, 2.5}, {13.0, 8.5}, {11.5, 10.0}, {0.5, 10.0}});
        Mask m = cv_.Empty();
        switch (lk_.hair) {
            case Hair::Short:
            case Hair::Parted:
            case Hair::Messy: m = full; break;
            case Hair::Buzz: m = HE(6.0, 3.5, 6.9, 4.8) & HB(-2, -3, 16, 8.5); break;
            case Hair::Spiky:
                m = full | HP({{0.5, 0.0}, {-2.0, -0.5}, {2.0, -1.0}, {3.5, -3.2}, {5.2, -1.4}, {7.0, -3.6}, {8.2, -1.3}, {10.2, -2.8},
                               {11.0, -0.6}, {13.8, -0.5}, {12.5, 1.0}});
                break;
            // HairBack is not called from behind, so the long hair is painted here instead, over
            // the back, and ends at the same row six below the shoulder.
            case Hair::Long: m = HB(-1.2, 2.0, 14.4, (k_.shoulder + 6 - k_.headY0) / hf_.sy - 2.0) | full; break;
            case Hair::Bob: m = full | HB(-1.3, 3.0, 14.6, 8.5); break;
            // The same ellipses as in HairBack, so the tails keep their size when the figure turns
            // round.
            case Hair::Twintails: m = full | HE(-2.2, 9.5, 2.1, 5.2) | HE(14.2, 9.5, 2.1, 5.2); break;
            case Hair::Ponytail: m = full | HP({{4.8, 4.0}, {7.2, 4.0}, {7.8, 14.5}, {6.0, 16.0}, {4.2, 14.5}}); break;
            case Hair::Bun: m = full | HE(6.0, 3.0, 3.2, 2.8); break;
            case Hair::Bald: m = HP({{-1.0, 8.0}, {-0.9, 3.5}, {6.0, 4.5}, {12.9, 3.5}, {13.0, 8.0}, {11.0, 9.5}, {1.0, 9.5}}); break;
            case Hair::Mohawk: m = HB(4.5, -3.5, 3.0, 12.5) | HP({{4.5, -3.5}, {6.0, -4.8}, {7.5, -3.5}}); break;
            case Hair::Curly: {
                const double pts[][2] = {{-0.6, 6.5}, {-0.8, 3.0}, {1.0, 0.0}, {3.5, -1.2}, {6.0, -1.6}, {8.5, -1.2}, {11.0, 0.0}, {12.8, 3.0}, {12.6, 6.5}, {3.0, 8.5}, {9.0, 8.5}, {6.0, 9.0}};
                for (const auto& pt : pts) m |= HE(pt[0], pt[1], 2.1, 2.0);
                // The discs leave holes in the middle of the head, which this box fills.
                m |= HB(0.0, 0.0, 12.0, 8.0);
                break;
            }
            case Hair::Topknot: m = full | HB(5.0, -2.2, 2.0, 2.4) | HE(6.0, -2.4, 2.4, 0.9); break;
            case Hair::None: break;
        }
        if (q) m -= HP({{13.5, 4.0}, {10.5, 4.5}, {10.2, 8.5}, {11.0, 11.0}, {13.5, 11.0}});  // the cheek turning into view
        return m;
    }

    Mask SideHair() const {
        // Nominal side head: 11 wide, the face to the right.
        Mask m = cv_.Empty();
        // Shared outline for most styles: from the nape over the crown to the fringe, then back
        // with a sideburn down to v = 7.2 before the ear and the hair behind it.
        Mask cap = HP({{-0.9, 8.5}, {-1.0, 3.0}, {1.0, -0.4}, {5.0, -1.6}, {9.0, -1.0}, {11.4, 1.0}, {11.6, 2.6}, {10.2, 2.4},
                       {9.0, 3.0}, {7.8, 2.2}, {6.4, 3.0}, {5.2, 2.6}, {4.8, 6.6}, {3.9, 7.2}, {3.0, 6.0}, {2.8, 9.4}, {0.8, 10.2}});
        switch (lk_.hair) {
            case Hair::Short:
            case Hair::Parted:
            case Hair::Messy: m = cap; break;
            case Hair::Buzz: m = HE(4.5, 3.5, 6.0, 4.6) & HB(-2, -3, 11, 7.0); break;
            case Hair::Spiky:
                m = cap | HP({{-1.0, 3.0}, {-2.8, 1.0}, {-0.2, 0.6}, {-1.2, -1.8}, {1.5, -0.8}, {2.6, -3.2}, {4.2, -1.2}, {6.0, -3.4},
                              {7.0, -1.2}, {9.0, -2.4}, {9.4, -0.4}, {12.4, 0.2}, {11.6, 1.5}});
                break;
            case Hair::Long:
            // The cap is enough here, as HairBack has already painted the length and the tail
            // behind the body; the ponytail below works the same way.
            case Hair::Twintails: m = cap; break;
            case Hair::Bob: m = cap | HP({{-1.3, 3.0}, {6.0, 3.0}, {6.4, 10.5}, {-0.5, 10.5}}); break;
            case Hair::Ponytail: m = cap; break;
            case Hair::Bun:
                m = HP({{-0.9, 8.0}, {-1.0, 3.0}, {1.0, -0.4}, {5.0, -1.3}, {9.0, -0.6}, {11.4, 1.8}, {11.0, 2.6}, {7.0, 2.0}, {5.5, 5.5}, {3.8, 6.5}, {3.4, 9.0}, {1.0, 10.0}});
                // In profile the bun sticks out behind the head, not above it as in the front
                // view.
                m |= HE(-0.6, 3.0, 2.7, 2.6);
                break;
            case Hair::Bald: m = HP({{-1.0, 8.0}, {-0.8, 4.0}, {1.0, 3.5}, {4.5, 4.5}, {4.0, 6.5}, {3.2, 9.0}, {1.0, 9.8}}); break;
            case Hair::Mohawk: m = HP({{0.0, 1.0}, {-2.5, -1.0}, {0.5, -1.5}, {1.0, -4.0}, {3.5, -2.2}, {4.5, -4.8}, {6.2, -2.2}, {8.0, -3.6}, {8.4, -0.8}, {10.5, -0.5}, {9.0, 1.5}, {5.0, 0.5}}); break;
            case Hair::Curly: {
                const double pts[][2] = {{-0.8, 6.0}, {-1.0, 2.5}, {1.0, 0.0}, {4.0, -1.2}, {7.0, -1.2}, {9.8, 0.4}, {11.0, 2.5}, {1.0, 8.8}};
                for (const auto& pt : pts) m |= HE(pt[0], pt[1], 2.1, 2.0);
                m |= HB(0.0, 0.0, 9.0, 2.0) | HB(-1.0, 2.0, 5.0, 6.0);
                break;
            }
            case Hair::Topknot:
                m = HP({{-0.9, 7.0}, {-1.0, 3.0}, {1.0, -0.4}, {5.0, -1.3}, {9.0, -0.6}, {11.4, 1.8}, {11.0, 2.6}, {7.0, 2.0}, {5.5, 5.0}, {3.8, 6.0}, {3.0, 7.8}, {0.5, 8.2}});
                m |= HP({{2.5, -0.2}, {3.0, -2.0}, {8.0, -2.4}, {9.2, -3.2}, {9.4, -1.4}, {7.5, -0.6}});
                break;
            case Hair::None: break;
        }
        return m;
    }

    // ---- Hats ------------------------------------------------------------------------------

    Mask HatMask() const {
        // HairFront cuts the hair with this shape and HatDraw fills it, so a change to a hat is
        // followed by both.
        const View v = ps_.view;
        const bool side = v == View::Side;
        switch (lk_.hat) {
            case Hat::Toque: {
                // Standing up from the head, puffed out at the top.
                const double top = -lk_.toque / hf_.sy;
                // The toque's height is given in canvas units and divided by the head's scale,
                // since HB multiplies by it again: 6 at a scale of 1.2 is v = -5, which lands 6
                // above the head. A taller head therefore does not stretch the hat.
                Mask m = HB(1.2, top, side ? 8.6 : 9.6, 3.0 - top) | HE(side ? 5.2 : 6.0, top, side ? 5.6 : 6.6, 2.0);
                if (side) m |= HE(7.0, top - 0.2, 4.0, 1.8);
                return m;
            }
            case Hat::Helmet: {
                // The box cuts the ellipse at v = 3.2, leaving a dome whose lower edge the brim,
                // from 2.6 to 4.0, covers.
                Mask dome = HE(side ? 5.2 : 6.0, 3.2, side ? 6.6 : 7.2, 5.0) & HB(-3, -3, 18, 6.2);
                Mask brim = side ? HB(-1.5, 2.6, 15.0, 1.4) : HB(-1.4, 2.6, 14.8, 1.4);
                return dome | brim;
            }
            case Hat::Cap: {
                Mask dome = HE(side ? 5.0 : 6.0, 3.0, side ? 6.4 : 6.9, 4.4) & HB(-3, -3, 18, 5.8);
                // The peak points forward in profile and shows as a flat arc from the front; from
                // behind there is none.
                if (side) dome |= HB(8.0, 2.0, 5.5, 1.5);
                else if (v == View::Front || v == View::FrontQuarter) dome |= HE(6.5, 2.9, 5.5, 1.2);
                return dome;
            }
            case Hat::Beanie: return HE(side ? 5.0 : 6.0, 3.2, side ? 6.5 : 7.0, 5.0) & HB(-3, -4, 18, 7.2);
            case Hat::Fedora: {
                // The small ellipse taken from the top edge is the dent in the crown.
                Mask crown = HB(side ? 0.6 : 1.4, -2.5, side ? 8.8 : 9.2, 4.5) - HE(side ? 5.0 : 6.0, -3.0, 2.0, 1.0);
                Mask brim = HE(side ? 5.5 : 6.0, 1.9, side ? 8.0 : 8.6, 1.3);
                return crown | brim;
            }
            case Hat::Beret: return HE(side ? 4.8 : 6.6, 0.9, side ? 6.8 : 7.4, 2.4) | HB(side ? 4.2 : 6.0, -2.2, 1.0, 1.5);
            case Hat::StrawHat: return HE(side ? 5.0 : 6.0, 2.4, side ? 9.0 : 9.6, 1.7) | (HE(side ? 5.0 : 6.0, 0.8, 4.2, 3.0) & HB(-3, -4, 18, 5.6));
            // Wider than the head on purpose; HatDraw trims it to the head and hair.
            case Hat::Headband: return HB(-0.9, 2.4, side ? 12.2 : 13.8, 1.8);
            case Hat::Sweatband: return HB(-0.9, 2.6, side ? 12.2 : 13.8, 1.4);
            case Hat::None: return cv_.Empty();
        }
        return cv_.Empty();
    }

    void HatDraw() {
        if (lk_.hat == Hat::None) return;
        const View v = ps_.view;
        const bool side = v == View::Side;
        Mask m = HatMask();
        // Bands fit whatever lies under them, so they are cut to the head or the hair already
        // painted. This is why HairFront has to run first.
        if (lk_.hat == Hat::Headband || lk_.hat == Hat::Sweatband) m &= HeadShape() | cv_.Group(kHair);
        Paint p = P(lk_.hatC, kHat, pal::Outline, 1);
        if (lk_.hat == Hat::Helmet || lk_.hat == Hat::Cap) p.light = pal::Paper;
        if (lk_.hat == Hat::Toque) p.light = 0;
        if (lk_.hat == Hat::Headband || lk_.hat == Hat::Sweatband) p.line = 0;
        cv_.Fill(m, p);
        const uint32_t band = lk_.hatBand;
        switch (lk_.hat) {
            case Hat::Toque: {
                // The pleats of the puff and the band round the head.
                const double top = -lk_.toque / hf_.sy;
                // The pleats are left out in profile, where the puff has a different shape.
                if (!side) {
                    HDot(3.5, top + 0.6, lk_.hatC.shade);
                    HDot(8.5, top + 0.6, lk_.hatC.shade);
                    HDot(6.0, top + 1.2, lk_.hatC.shade);
                }
                cv_.Fill(HB(1.2, 1.0, side ? 8.6 : 9.6, 1.0) & m, lk_.hatC.shade, kHat);
                break;
            }
            case Hat::Helmet:
                // Five dots in the form of a plus sign, shifted to follow the turn of the head and
                // absent from behind.
                if (band != 0 && !IsBackish(v)) {
                    const double u = side ? 7.0 : v == View::FrontQuarter ? 7.5 : 6.0;
                    HDot(u - 0.5, -0.2, band);
                    HDot(u - 1.5, 0.8, band);
                    HDot(u - 0.5, 0.8, band);
                    HDot(u + 0.5, 0.8, band);
                    HDot(u - 0.5, 1.8, band);
                }
                break;
            case Hat::Fedora:
                if (band != 0) cv_.Fill(HB(side ? 0.6 : 1.4, 0.0, side ? 8.8 : 9.2, 1.2) & m, band, kHat);
                break;
            case Hat::StrawHat:
                if (band != 0) cv_.Fill(HB(1.0, 0.6, 10.0, 1.1) & m, band, kHat);
                break;
            case Hat::Beanie: cv_.Fill(HB(-3, 1.6, 18, 1.4) & m, lk_.hatC.shade, kHat); break;
            case Hat::Headband:
                if (IsBackish(v) || side) {
                    // The knot and its two tails.
                    const double u = side ? -0.8 : 6.0;
                    // Tails first and the knot last, so the knot covers the ends where they meet.
                    Paint tail = P(lk_.hatC, kHat, pal::Outline, 0);
                    if (IsBackish(v)) {
                        // Both tails flutter off to one side.
                        cv_.Fill(cv_.Capsule(hf_(6.4, 3.6), hf_(8.6, 8.0), 0.8), tail);
                        cv_.Fill(cv_.Capsule(hf_(6.8, 3.4), hf_(10.4, 6.2), 0.8), tail);
                    } else {
                        cv_.Fill(cv_.Capsule(hf_(-1.0, 3.6), hf_(-2.6, 7.0), 0.8), tail);
                    }
                    cv_.Fill(HE(u, 3.2, 1.3, 1.2), P(lk_.hatC, kHat, pal::Outline, 0));
                }
                break;
            default: break;
        }
    }

    // ---- Held things ------------------------------------------------------------------------

    void HeldThing() {
        // What heldAt means depends on the thing: the middle of a bowl's rim, the far tip of the
        // sticks, the middle of the can, the grip of the fan or the head of the microphone.
        const Pt a = ps_.heldAt;
        switch (ps_.held) {
            case Held::None: break;
            case Held::Bowl: DrawBowlAt(cv_, a.x, a.y, int(ps_.heldSize + 0.5), kItem); break;
            case Held::Chopsticks:
            case Held::Noodles: {
                // Two sticks from the grip toward the point heldAt names.
                const Pt grip = ps_.hand[1] ? *ps_.hand[1] : RestHand(1);
                cv_.Line({grip.x + 0.5, grip.y - 0.5}, a, pal::WoodLight);
                cv_.Line({grip.x + 0.5, grip.y + 0.5}, {a.x + 0.5, a.y + 1.0}, pal::Wood);
                // Noodles are the chopsticks plus two strands of different length hanging from the
                // tips.
                if (ps_.held == Held::Noodles) {
                    cv_.Line({a.x + 0.5, a.y + 1.0}, {a.x + 0.5, a.y + 4.0}, pal::Noodle);
                    cv_.Line({a.x + 1.5, a.y + 1.0}, {a.x + 1.5, a.y + 3.0}, pal::Noodle);
                }
                // The hand closes over the sticks.
                Hand(grip, lk_.skin, false);
                break;
            }
            case Held::Spray: {
                // A can held upright with the nozzle pointing down at the floor.
                cv_.Fill(cv_.RoundBox(a.x - 1.5, a.y - 3, 3, 6, 0.8), P({pal::Red, pal::RedShade}, kItem, pal::Outline, 1));
                cv_.Fill(cv_.Box(a.x - 1.5, a.y - 1, 3, 1), pal::Paper, kItem);
                cv_.Fill(cv_.Box(a.x - 1, a.y + 3, 2, 1.5), P({pal::Steel, pal::SteelShade}, kItem, pal::Outline, 0));
                // Frame 0 shows the can at rest; any later frame adds the drops below the nozzle.
                if (ps_.heldFrame > 0) {
                    cv_.Dot(std::floor(a.x) - 1, std::floor(a.y) + 5, pal::Grey3);
                    cv_.Dot(std::floor(a.x) + 1, std::floor(a.y) + 6, pal::Grey3);
                    cv_.Dot(std::floor(a.x), std::floor(a.y) + 7, pal::Paper);
                }
                break;
            }
            case Held::Fan:
                cv_.Fill(cv_.Poly({{a.x, a.y}, {a.x - 3.5, a.y - 5.0}, {a.x + 3.5, a.y - 5.0}}) | cv_.Ellipse(a.x, a.y - 4.5, 3.5, 1.5),
                         P({pal::Red, pal::RedShade}, kItem, pal::Outline, 0));
                cv_.Fill(cv_.Ellipse(a.x, a.y - 4.6, 1.0, 0.6), pal::Yellow, kItem);
                break;
            case Held::Microphone:
                cv_.Fill(cv_.Capsule({a.x, a.y}, {a.x, a.y + 3}, 0.6), pal::Grey2, kItem);
                cv_.Fill(cv_.Ellipse(a.x, a.y - 0.5, 1.3, 1.3), P({pal::Grey3, pal::Grey2}, kItem, pal::Outline, 0));
                break;
        }
    }

    Canvas& cv_;
    const Look& lk_;
    const Pose& ps_;
    // Worked out once from the look and the pose, so later steps share the same joints and do not
    // shift them.
    Skeleton k_;
    HeadFrame hf_{};
    Colour2 sleeve_;
};

}  // namespace

// Builds upward from the hips: shoulder from the hip, head from the shoulder. A bob therefore
// moves the whole upper body while the sole stays at 30.
Skeleton Bones(const Look& look, const Pose& pose) {
    Skeleton k;
    const Build& b = look.build;
    const bool side = pose.view == View::Side;
    k.sole = 30;
    // Seated, the hips rest on a stool whose seat is as high for everyone, and the back sags a
    // little.
    k.hip = (pose.seated ? 21 : 31 - b.legH) + pose.bob;
    // Standing with legH 9 and torsoH 8, the hip is 31 - 9 = 22 and the shoulder 14; seated, the
    // hip is 21 and the extra 1 gives the same 14.
    k.shoulder = k.hip - b.torsoH + (pose.seated ? 1 : 0);
    k.headW = side ? b.headW - 1 : b.headW;
    k.headH = b.headH;
    const int stoop = side ? b.stoop : 0;
    // The head overlaps the torso by one row, so no gap can open at the neck. With the shoulder at
    // 14 and a head 11 high it starts at 4.
    k.headY0 = k.shoulder + 1 - b.headH + pose.headDy + (stoop > 0 ? 1 : 0);
    if (pose.seated && look.hat == Hat::Toque) {
        // A toque would stick out of the top of the cell: sit lower.
        const int spare = k.headY0 - int(std::ceil(look.toque + 2.6));
        // A negative spare is how far the hat would pass the top. With headY0 = 4 and a toque of
        // 3, the need is ceil(5.6) = 6 and spare is -2, so hip, shoulder and head each go down by
        // 2. They must move together or the body would change length.
        if (spare < 0) {
            k.hip -= spare;
            k.shoulder -= spare;
            k.headY0 -= spare;
        }
    }
    k.cx = 16;
    if (side) {
        // Stoop carries the head forward in full, lean by four fifths of it, a little less than
        // the shoulders move.
        k.headX0 = k.cx - k.headW / 2.0 + 0.5 + pose.headDx + stoop + pose.lean * 0.8;
        const double sx = k.cx - 0.5 + pose.lean;
        // The far shoulder is half a unit behind the near one, which keeps a sliver of the far arm
        // in sight.
        k.shoulderAt[0] = {sx - 0.5, k.shoulder + 1.5};
        k.shoulderAt[1] = {sx, k.shoulder + 1.5};
    } else {
        const bool quarter = pose.view == View::FrontQuarter || pose.view == View::BackQuarter;
        k.headX0 = k.cx - k.headW / 2.0 + (quarter ? 0.5 : 0) + pose.headDx;
        const double tw = quarter ? b.torsoW - 1 : b.torsoW;
        // The same left edge that DrawFrontOrBack works out; if they differed, the arms would come
        // loose from the body.
        const double tx = k.cx - tw / 2 + (quarter ? 0.5 : 0);
        k.shoulderAt[0] = {tx + 0.5 + (quarter ? 0.5 : 0), k.shoulder + 1.5};
        k.shoulderAt[1] = {tx + tw - 0.5, k.shoulder + 1.5};
    }
    // Half a unit shorter than the torso, so resting hands end near the hip for any build.
    k.armLen = b.torsoH - 0.5;
    return k;
}

void DrawFigure(Canvas& cv, const Look& look, const Pose& pose) {
    // The painter lives for this one call only, so its references to look and pose cannot go
    // stale.
    Painter(cv, look, pose).Draw();
}

void DrawBowlAt(Canvas& cv, double cx, double rimY, int rx, int group) {
    // The shop's own bowl, so a carried bowl looks like the dish on the counter and the floor;
    // drawn unmirrored, it keeps its light on the left whichever way the figure faces.
    const int half = 2 * rx + 8;
    // The scratch picture leaves room round the bowl and grows with it: an rx of 5 gives half = 18
    // and a square of 36, with the bowl at its centre.
    plat::Surface scratch(2 * half, 2 * half, kClear);
    shop::DrawBowl(shop::Pen{scratch, 0, 0}, half, half, rx);
    int px, py;
    // Finds the canvas pixel of the rim's middle; subtracting half in the stamp below then puts
    // the scratch picture's centre exactly there.
    cv.ToCanvas(cx, rimY, px, py);
    cv.Stamp(scratch, 0, 0, 2 * half, 2 * half, px - half, py - half, group);
}

}  // namespace assetgen::people
