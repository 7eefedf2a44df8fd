// The looks of everyone on the play sheet. Each customer kind is told apart at a glance by its
// build, its hair or hat and the colour of its clothes; the guests wear what nobody else does.
#include "people_cast.h"

#include "palette.h"

namespace assetgen::people {
namespace {

// Fills in Look records, the plain data that says how a person is built, dressed and coloured;
// nothing is drawn here. The four look functions start from Base and overwrite the fields that set
// their person apart, so a field they leave out keeps the value from Base or the default of Look
// itself. Customers and guests are picked by number through a switch whose last case also takes
// unknown numbers. Looks are returned by value and the colour pairs are constants, so calls share
// no state that can change.
constexpr Colour2 kSkinA{pal::SkinA, pal::SkinAShade};
constexpr Colour2 kSkinB{pal::SkinB, pal::SkinBShade};
constexpr Colour2 kSkinC{pal::SkinC, pal::SkinCShade};
constexpr Colour2 kBlackHair{pal::HairBlack, pal::Ink};
constexpr Colour2 kBrownHair{pal::HairBrown, pal::WoodDark};
constexpr Colour2 kGreyHair{pal::HairGrey, pal::Grey2};
constexpr Colour2 kWhiteCloth{pal::White, pal::Grey3};
constexpr Colour2 kDarkShoes{pal::Grey1, pal::Ink};
constexpr Colour2 kBrownShoes{pal::WoodDark, pal::Outline};
constexpr Colour2 kWhiteShoes{pal::White, pal::Grey3};

// Skin and legs are separate fields. A look that changes l.skin still has kSkinA in legC unless it
// sets that as well, as the construction worker and the sumo champion do.
Look Base() {
    Look l;
    l.skin = kSkinA;
    l.hairC = kBlackHair;
    l.shoe = kDarkShoes;
    l.legC = kSkinA;
    return l;
}

}  // namespace

Look ShopKeeperLook() {
    Look l = Base();
    l.skin = kSkinB;
    l.hair = Hair::Spiky;
    l.hat = Hat::Headband;
    l.hatC = {pal::Red, pal::RedShade};
    l.top = kWhiteCloth;
    l.lowerC = {pal::Grey1, pal::Ink};
    l.apron = {pal::Noren, pal::NorenShade};
    l.shoe = kDarkShoes;
    l.mood = Mood::Cheerful;
    return l;
}

Look CookLook() {
    Look l = Base();
    // Sets single fields, so the rest of the build keeps its defaults. The rival chef in GuestLook
    // has the same 6 and 8 without the belly; change them together to keep both bodies equally
    // tall.
    l.build.legH = 6;
    l.build.torsoH = 8;
    l.build.belly = 1;
    l.skin = kSkinB;
    l.hair = Hair::Short;
    l.hairC = kGreyHair;
    l.hat = Hat::Toque;
    l.hatC = kWhiteCloth;
    l.top = kWhiteCloth;
    l.buttons = pal::Grey2;
    l.neck = Neck::Neckerchief;
    l.neckC = {pal::Red, pal::RedShade};
    l.lowerC = {pal::Grey2, pal::Grey1};
    l.moustache = true;
    l.mood = Mood::Calm;
    return l;
}

Look CustomerLook(int type) {
    Look l = Base();
    // The case numbers are what callers pass, so a new customer takes a new number and the old
    // ones stay put. Each case ends in break; without it the next case would overwrite this look.
    switch (type) {
        case 0:  // salaryman in a suit
            l.hair = Hair::Parted;
            // Hair colour, skin and shoes come from Base. Jacket and trousers are two fields with
            // the same navy pair, so recolouring the suit means changing both.
            l.top = {pal::Navy, pal::NavyShade};
            l.inner = pal::White;
            l.neck = Neck::Tie;
            l.neckC = {pal::Red, pal::RedShade};
            l.lowerC = {pal::Navy, pal::NavyShade};
            // extraC goes with the carried item: the looks with a bag or a backpack are the ones
            // that set it. A look has one such pair, so a bag and a backpack together would have
            // to share it.
            l.bag = true;
            l.extraC = {pal::WoodDark, pal::Outline};
            break;
        case 1:  // schoolgirl in a sailor uniform
            l.female = true;
            l.blush = true;
            l.hair = Hair::Long;
            l.top = kWhiteCloth;
            l.neck = Neck::SailorCollar;
            l.neckC = {pal::Navy, pal::NavyShade};
            l.lower = Lower::Skirt;
            l.lowerC = {pal::Navy, pal::NavyShade};
            // The same value as in Base, but written out, as the looks in a skirt or shorts all
            // do, so these legs do not change if Base does.
            l.legC = kSkinA;
            l.shoe = kBrownShoes;
            l.mood = Mood::Cheerful;
            // The office lady, the businesswoman and the idol share this 9 by 6 torso.
            l.build.torsoW = 9;
            l.build.torsoD = 6;
            break;
        case 2:  // construction worker
            l.skin = kSkinC;
            l.legC = kSkinC;
            l.hair = Hair::Buzz;
            l.hat = Hat::Helmet;
            l.hatC = {pal::Yellow, pal::YellowShade};
            l.hatBand = pal::Green;
            l.top = {pal::Khaki, pal::KhakiShade};
            // The towel, like the sumo champion's rope, comes without a neckC; the ties, the
            // collar and the neckerchiefs set one.
            l.neck = Neck::Towel;
            l.lowerC = {pal::Khaki, pal::KhakiShade};
            l.belt = pal::WoodDark;
            l.shoe = kBrownShoes;
            l.build.torsoW = 11;
            break;
        case 3:  // grandmother
            l.female = true;
            l.hair = Hair::Bun;
            l.hairC = kGreyHair;
            l.top = {pal::Purple, pal::PurpleShade};
            l.lower = Lower::LongSkirt;
            l.lowerC = {pal::Grey2, pal::Grey1};
            l.shoe = kDarkShoes;
            l.build.torsoH = 8;
            l.build.legH = 7;
            // One step of stoop against the old man's two, on the same torso and leg heights of 8
            // and 7.
            l.build.stoop = 1;
            l.build.headH = 10;
            l.glasses = true;
            l.mood = Mood::Cheerful;
            break;
        case 4:  // student with glasses and a backpack
            l.hair = Hair::Messy;
            l.hairC = kBrownHair;
            l.glasses = true;
            l.top = {pal::Green, pal::GreenShade};
            l.inner = pal::White;
            l.lowerC = {pal::Khaki, pal::KhakiShade};
            l.backpack = true;
            l.extraC = {pal::Orange, pal::OrangeShade};
            l.shoe = kWhiteShoes;
            break;
        case 5:  // office lady
            l.female = true;
            l.hair = Hair::Bob;
            l.hairC = kBrownHair;
            l.top = {pal::Pink, pal::PinkShade};
            l.inner = pal::White;
            l.lower = Lower::Skirt;
            l.lowerC = {pal::PinkShade, pal::RedShade};
            l.legC = kSkinA;
            l.shoe = {pal::RedShade, pal::Outline};
            l.bag = true;
            l.extraC = {pal::Cream, pal::CreamShade};
            l.build.torsoW = 9;
            l.build.torsoD = 6;
            break;
        case 6:  // the bomb customer: dark coat, hat and sunglasses
            l.hair = Hair::Short;
            l.hat = Hat::Fedora;
            l.hatC = {pal::Grey1, pal::Ink};
            l.hatBand = pal::RedShade;
            l.sunglasses = true;
            l.top = {pal::Grey1, pal::Ink};
            // The robe repeats the colour pair of the top, so the two fields read as one long
            // coat; the kimono in GuestLook is made the same way.
            l.lower = Lower::Robe;
            l.lowerC = {pal::Grey1, pal::Ink};
            l.collarUp = true;
            l.trim = pal::Grey2;
            // Both entries are the same, so the shoe gets no second tone.
            l.shoe = {pal::Ink, pal::Ink};
            l.skin = kSkinB;
            l.mood = Mood::Sly;
            l.moustache = true;
            break;
        case 7:  // child with a cap
            // Replaces the whole build by position: ten numbers in the order Build takes them, so
            // a change of that order would reshape this figure without a compile error. Changes to
            // single fields must come after this line, or they are lost.
            l.build = Build{11, 10, 8, 6, 6, 5, 3, 2, 0, 0};
            l.hair = Hair::Short;
            l.hat = Hat::Cap;
            l.hatC = {pal::Red, pal::RedShade};
            l.top = {pal::Yellow, pal::YellowShade};
            l.shortSleeves = true;
            l.lower = Lower::Shorts;
            l.lowerC = {pal::Blue, pal::BlueShade};
            l.legC = kSkinA;
            l.shoe = {pal::Red, pal::RedShade};
            l.blush = true;
            l.mood = Mood::Cheerful;
            break;
        case 8:  // fisherman
            l.skin = kSkinC;
            l.hair = Hair::Short;
            l.hairC = kGreyHair;
            l.beard = true;
            l.hat = Hat::Beanie;
            l.hatC = {pal::Navy, pal::NavyShade};
            l.top = {pal::Cream, pal::CreamShade};
            // The same green pair as the trousers, so apron and legs look like one garment.
            l.apron = {pal::Green, pal::GreenShade};
            l.apronTop = 1;
            l.lowerC = {pal::Green, pal::GreenShade};
            l.shoe = {pal::Yellow, pal::YellowShade};
            l.build.torsoW = 11;
            break;
        case 9:  // old man with a cane
            l.hair = Hair::Bald;
            l.hairC = {pal::Paper, pal::Grey3};
            l.moustache = true;
            l.top = {pal::Wood, pal::WoodDark};
            l.buttons = pal::Cream;
            l.lowerC = {pal::Grey2, pal::Grey1};
            l.shoe = kBrownShoes;
            l.cane = true;
            l.build.stoop = 2;
            l.build.torsoH = 8;
            l.build.legH = 7;
            l.mood = Mood::Calm;
            break;
        case 10:  // big man
            // Close to the sumo champion's build, which is one higher in the fourth, seventh and
            // tenth numbers (10, 5 and 4 against 9, 4 and 3).
            l.build = Build{12, 11, 14, 9, 9, 7, 4, 4, 0, 3};
            l.skin = kSkinB;
            l.hair = Hair::Buzz;
            l.top = {pal::Orange, pal::OrangeShade};
            l.shortSleeves = true;
            l.lowerC = {pal::Blue, pal::BlueShade};
            l.shoe = kDarkShoes;
            l.mood = Mood::Cheerful;
            break;
        case 11:  // punk with red hair
            l.hair = Hair::Mohawk;
            l.hairC = {pal::HairRed, pal::RedShade};
            // Ink comes first and Grey1 second, the reverse of the bomb customer's coat. The order
            // matters, as the first entry is the main colour.
            l.top = {pal::Ink, pal::Grey1};
            l.buttons = pal::Steel;
            l.trim = pal::Grey2;
            l.inner = pal::Red;
            l.lowerC = {pal::Grey2, pal::Grey1};
            l.shoe = {pal::Ink, pal::Ink};
            l.mood = Mood::Stern;
            l.skin = kSkinA;
            break;
        case 12:  // housewife with an apron
            l.female = true;
            l.hair = Hair::Curly;
            l.hairC = kBrownHair;
            l.top = {pal::Red, pal::RedShade};
            // Top and skirt share the red pair to make one dress, against which the cream apron
            // stands out.
            l.lower = Lower::LongSkirt;
            l.lowerC = {pal::Red, pal::RedShade};
            l.apron = {pal::Cream, pal::CreamShade};
            l.apronTop = 1;
            l.shoe = kBrownShoes;
            l.mood = Mood::Cheerful;
            l.blush = true;
            break;
        case 13:  // athlete in a tracksuit
            l.skin = kSkinB;
            l.hair = Hair::Short;
            // The sweatband is a Hat value, like the shop keeper's headband, so it takes the place
            // of a hat and has its colours in hatC.
            l.hat = Hat::Sweatband;
            l.hatC = kWhiteCloth;
            l.top = {pal::Blue, pal::BlueShade};
            l.stripe = pal::White;
            l.lowerC = {pal::Blue, pal::BlueShade};
            l.shoe = kWhiteShoes;
            l.inner = pal::White;
            l.mood = Mood::Cheerful;
            break;
        case 14:  // tourist with a camera
            l.hair = Hair::Short;
            l.hairC = {pal::HairBlond, pal::YellowShade};
            l.hat = Hat::StrawHat;
            l.hatC = {pal::Sand, pal::SandShade};
            l.hatBand = pal::Red;
            l.top = {pal::SeaLight, pal::Sea};
            l.shortSleeves = true;
            l.buttons = pal::Pink;
            l.camera = true;
            l.lower = Lower::Shorts;
            l.lowerC = {pal::Khaki, pal::KhakiShade};
            l.legC = kSkinA;
            l.shoe = {pal::Wood, pal::WoodDark};
            l.blush = true;
            l.mood = Mood::Cheerful;
            break;
        case 15:  // businesswoman
            l.female = true;
            l.hair = Hair::Ponytail;
            l.top = {pal::Grey2, pal::Grey1};
            l.inner = pal::White;
            l.trim = pal::Grey1;
            l.lower = Lower::Skirt;
            l.lowerC = {pal::Grey2, pal::Grey1};
            l.legC = kSkinA;
            l.shoe = kDarkShoes;
            l.glasses = true;
            l.mood = Mood::Stern;
            l.bag = true;
            l.extraC = {pal::Ink, pal::Ink};
            l.build.torsoW = 9;
            l.build.torsoD = 6;
            break;
        case 16:  // impatient hothead
            l.skin = kSkinB;
            l.hair = Hair::Spiky;
            l.hairC = kBlackHair;
            l.top = {pal::Green, pal::GreenShade};
            l.shortSleeves = true;
            l.inner = pal::Yellow;
            l.lowerC = {pal::Grey1, pal::Ink};
            l.shoe = {pal::Red, pal::RedShade};
            l.mood = Mood::Grumpy;
            l.blush = true;
            break;
        case 17:  // the gourmet critic: beret, bow tie, monocle
        // Unknown numbers land here too, negative ones and 18 upwards, so a wrong type gives a
        // complete critic instead of a half-filled look.
        default:
            l.hair = Hair::Short;
            l.hairC = kBrownHair;
            l.hat = Hat::Beret;
            l.hatC = {pal::RedShade, pal::Outline};
            l.top = {pal::Cream, pal::CreamShade};
            l.inner = pal::White;
            l.neck = Neck::BowTie;
            l.neckC = {pal::Red, pal::RedShade};
            l.lowerC = {pal::Cream, pal::CreamShade};
            l.moustache = true;
            l.monocle = true;
            l.shoe = kBrownShoes;
            l.mood = Mood::Stern;
            break;
    }
    return l;
}

Look GuestLook(int guest) {
    Look l = Base();
    // Guests count from 1, unlike customers, who start at 0. GuestLook(0) therefore falls to the
    // default and returns the rival chef.
    switch (guest) {
        case 1:  // the famous food critic in a kimono and haori
            l.hair = Hair::Topknot;
            l.hairC = {pal::Paper, pal::Grey3};
            l.beard = true;
            l.skin = kSkinB;
            l.top = {pal::Purple, pal::PurpleShade};
            l.trim = pal::Yellow;
            l.lower = Lower::Robe;
            l.lowerC = {pal::Purple, pal::PurpleShade};
            l.belt = pal::Yellow;
            l.shoe = {pal::Wood, pal::WoodDark};
            l.mood = Mood::Stern;
            break;
        case 2:  // the sumo champion
            l.build = Build{12, 11, 14, 10, 9, 7, 5, 4, 0, 4};
            l.skin = kSkinB;
            l.hair = Hair::Topknot;
            // Skin, top, legs and shoes all hold kSkinB, which makes the body bare but for the
            // belt and rope; a new skin colour has to go into all four.
            l.top = kSkinB;  // bare to the belt
            l.lower = Lower::Mawashi;
            l.lowerC = {pal::Purple, pal::PurpleShade};
            l.legC = kSkinB;
            l.neck = Neck::Rope;
            l.shoe = kSkinB;
            l.mood = Mood::Stern;
            break;
        case 3:  // the ramen-loving idol
            l.female = true;
            l.blush = true;
            l.hair = Hair::Twintails;
            l.hairC = {pal::Pink, pal::PinkShade};
            l.hatBand = pal::Yellow;
            // Pink as the second entry, where kWhiteCloth has Grey3, ties the white top to the
            // skirt and hair.
            l.top = {pal::White, pal::Pink};
            l.neck = Neck::BowTie;
            l.neckC = {pal::Red, pal::RedShade};
            l.lower = Lower::Skirt;
            l.lowerC = {pal::Pink, pal::PinkShade};
            l.legC = kWhiteCloth;
            l.shoe = {pal::Pink, pal::PinkShade};
            l.mood = Mood::Cheerful;
            l.build.torsoW = 9;
            l.build.torsoD = 6;
            break;
        case 4:  // the rival chef, all in black under a white toque
        default:
            l.build.legH = 6;
            l.build.torsoH = 8;
            l.hair = Hair::Short;
            l.hat = Hat::Toque;
            l.hatC = kWhiteCloth;
            // The cook wears a toque too but keeps the default of this value; this is the one look
            // that sets it.
            l.toque = 3.0;
            l.top = {pal::Ink, pal::Grey1};
            l.buttons = pal::Yellow;
            l.neck = Neck::Neckerchief;
            l.neckC = {pal::Red, pal::RedShade};
            l.lowerC = {pal::Ink, pal::Grey1};
            l.moustache = true;
            l.mood = Mood::Stern;
            l.shoe = {pal::Ink, pal::Ink};
            break;
    }
    return l;
}

}  // namespace assetgen::people
