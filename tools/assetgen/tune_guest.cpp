// "Kelpo4.mid", the special guest's entrance: a proud march for brass, strings, timpani and
// taiko, about three minutes (the guest orders and eats several dishes meanwhile). It opens in
// D minor, turns to F for a heroic second theme and a shakuhachi interlude, and ends with its
// first theme in D major.
#include "tune_pieces.h"

namespace assetgen::tunes {

using namespace score;

namespace {

constexpr std::string_view kGuestA =
    "o4 l8 d4. a > d4 c4 | < b-2 a4 g4 | g4. f e4 c4 | d2 a2 |"
    " d4. a > d4 e4 | f4. e d4 c4 | d4 < b-4 > c4 e4 | f2 e2";
constexpr std::string_view kGuestAChords = "Dm | Bb F/A | C | Dm A | Dm | F | Gm C | F A";
constexpr std::string_view kGuestMajor =
    "o4 l8 d4. a > d4 f+4 | < b2 a4 g4 | g4. f+ e4 c+4 | d2 a2 |"
    " d4. a > d4 e4 | f+4. e d4 < a4 | > d4 < b4 > c+4 e4 | d1";
constexpr std::string_view kGuestMajorChords = "D | G D/F# | A | D A | D | D/F# | G A | D";
constexpr std::string_view kGuestB =
    "o5 l8 c4 f4 a4. g | f4 e4 d4 c4 | < b-4 > d4 f4. e | d2 c2 |"
    " c4 f4 a4. > c | < b-4 a4 g4 f4 | g4. a b-4 g4 | a1";
constexpr std::string_view kGuestBChords = "F | Dm C | Bb | F/C C | F | Bb | Gm7 C7 | F";
constexpr std::string_view kGuestC =
    "o5 l8 d2 ^8 c < a g | a2. r4 | f4 g4 a4 > c4 | d2 < a2 |"
    " > d2 ^8 f e d | c2 < a4 g4 | f4. g a4 b-4 | a1";
constexpr std::string_view kGuestCChords = "Dm | Dm | Bb F | C | Dm | Am | Gm | A";

const std::vector<DrumLine> kMarch{
    {drum::Kick, "x.......x......."},
    {drum::Snare, "x...o.g.x...o.gg"},
    {drum::ClosedHat, "....o.......o..."},
};
const std::vector<DrumLine> kTaikoMarch{{45, "x.....x.x......."}, {40, "x..............."}};

}  // namespace

Song GuestTune() {
    Song song("Kelpo - the special guest", 108);
    const int trumpet = song.AddPart({"Trumpets", 0, gm::Trumpet, 104, 60, 55});
    const int horn = song.AddPart({"Horns", 1, gm::Horn, 104, 74, 60});
    const int trombone = song.AddPart({"Trombones", 2, gm::Trombone, 92, 84, 55});
    const int brass = song.AddPart({"Brass", 3, gm::Brass, 84, 50, 55});
    const int strings = song.AddPart({"Strings", 4, gm::Strings, 88, 40, 65});
    const int tremolo = song.AddPart({"Tremolo strings", 5, gm::Tremolo, 76, 88, 65});
    const int timpani = song.AddPart({"Timpani", 6, gm::Timpani, 100, 64, 55});
    const int taiko = song.AddPart({"Taiko", 7, gm::Taiko, 96, 64, 45});
    const int tuba = song.AddPart({"Tuba", 8, gm::Tuba, 96, 64, 40});
    const int kit = song.AddPart({"Drums", kDrums, 0, 92, 64, 40});
    const int shakuhachi = song.AddPart({"Shakuhachi", 10, gm::Shakuhachi, 108, 64, 70});
    const int hit = song.AddPart({"Orchestra hits", 11, gm::OrchestraHit, 84, 64, 50});
    const int cello = song.AddPart({"Low strings", 12, gm::Contrabass, 90, 64, 50});
    const int bar = song.bar();

    const auto chordsA = Progression(kGuestAChords);
    const auto chordsB = Progression(kGuestBChords);
    const auto chordsC = Progression(kGuestCChords);
    const auto chordsM = Progression(kGuestMajorChords);

    // The low strings' driving ostinato and the march under a theme.
    auto march = [&](int t, const std::vector<ChordSpan>& chords, bool fill, int level) {
        const int bars = ProgressionLength(chords) / bar;
        Bass(song, cello, t, chords, 0, 38, 96 * level / 100, "RRRRRRRR");
        Bass(song, tuba, t, chords, 0, 33, level, "R...5...");
        Drums(song, kit, t, bars, kMarch, fill, level);
        Groove(song, taiko, t, bars, kTaikoMarch, level);
        // Timpani on the chord's root on the first beat of every second bar.
        for (const ChordSpan& c : chords)
            if (c.start % (2 * bar) == 0)
                song.Note(timpani, t + c.start, kBeat, 38 + (c.chord.root + 10) % 12, 96 * level / 100);
    };

    int t = 0;
    // Introduction: a timpani roll, the taiko, and the brass swelling over the ostinato.
    {
        const auto chords = Progression("Dm | Dm | Bb | A");
        Phrase(song, timpani, t, "o3 l32 [d]32 | l4 d r d r", 0);
        song.Note(hit, t, kBeat, 62, 110);
        song.Note(hit, t + 2 * bar, kBeat, 58, 110);
        Pad(song, brass, t, chords, 0, 62, 90);
        song.Fade(brass, t, 2 * bar, 60, 127);
        Bass(song, cello, t, chords, 0, 38, 96, "RRRRRRRR");
        Groove(song, taiko, t, 4, kTaikoMarch);
        Groove(song, kit, t + 3 * bar, 1, kFill);
        t += 4 * bar;
    }
    // The guest's theme on the horns.
    Phrase(song, horn, t, kGuestA, 0);
    Phrase(song, trombone, t, kGuestA, -12);
    Pad(song, strings, t, chordsA, 0, 60, 72);
    march(t, chordsA, true, 90);
    t += 8 * bar;
    // Again, the trumpets leading and the brass punching the chords.
    Phrase(song, trumpet, t, kGuestA, 0);
    Phrase(song, horn, t, kGuestA, -12);
    Comp(song, brass, t, chordsA, 0, 62, 100, "x..x..x.x.......");
    Pad(song, tremolo, t, chordsA, 0, 67, 76);
    march(t, chordsA, true, 100);
    t += 8 * bar;
    // The heroic second theme in F.
    Phrase(song, trumpet, t, kGuestB, 0);
    Phrase(song, strings, t, kGuestB, -12);
    Comp(song, brass, t, chordsB, 0, 60, 86, "x.....x.x.......");
    march(t, chordsB, true, 95);
    t += 8 * bar;
    // An interlude: the shakuhachi over trembling strings and the taiko.
    Phrase(song, shakuhachi, t, kGuestC, -12);
    Pad(song, tremolo, t, chordsC, 0, 62, 80);
    Bass(song, cello, t, chordsC, 0, 38, 80, "R-------R-------");
    Groove(song, taiko, t, 7, {{45, "x.......x..x...."}, {40, "x..............."}});
    Groove(song, kit, t + 7 * bar, 1, kFill);
    for (int b = 0; b < 8; b += 2) song.Note(timpani, t + b * bar, kBeat, 50, 84);
    t += 8 * bar;
    // The interlude's melody again, proudly on the horns over the march.
    Phrase(song, horn, t, kGuestC, -12);
    Phrase(song, trombone, t, kGuestC, -24);
    Pad(song, strings, t, chordsC, 0, 62, 70);
    march(t, chordsC, true, 95);
    t += 8 * bar;
    // The guest's theme on the strings alone, the band gathering under it.
    Phrase(song, strings, t, kGuestA, 12);
    Phrase(song, tremolo, t, kGuestA, 0);
    Comp(song, brass, t, chordsA, 0, 60, 80, "x.......x.......");
    song.Fade(brass, t, 8 * bar, 50, 127);
    march(t, chordsA, true, 85);
    t += 8 * bar;
    // The first theme with everything.
    Phrase(song, trumpet, t, kGuestA, 0);
    Phrase(song, horn, t, kGuestA, 0);
    Phrase(song, strings, t, kGuestA, 12);
    Comp(song, brass, t, chordsA, 0, 62, 104, "x..x..x.x.......");
    Pad(song, tremolo, t, chordsA, 0, 64, 80);
    march(t, chordsA, true, 105);
    t += 8 * bar;
    // The second theme with everything.
    Phrase(song, trumpet, t, kGuestB, 0);
    Phrase(song, horn, t, kGuestB, -12);
    Phrase(song, strings, t, kGuestB, 0);
    Comp(song, brass, t, chordsB, 0, 60, 96, "x.....x.x.......");
    march(t, chordsB, true, 105);
    t += 8 * bar;
    // The guest's theme in D major: the triumph.
    Phrase(song, trumpet, t, kGuestMajor, 0);
    Phrase(song, horn, t, kGuestMajor, 0);
    Phrase(song, trombone, t, kGuestMajor, -12);
    Phrase(song, strings, t, kGuestMajor, 12);
    Comp(song, brass, t, chordsM, 0, 64, 106, "x..x..x.x.......");
    Pad(song, tremolo, t, chordsM, 0, 66, 84);
    march(t, chordsM, true, 110);
    t += 8 * bar;
    // Coda: the last cadence, a held chord, the hits and the timpani.
    {
        const auto chords = Progression("D | G A | D | D");
        Phrase(song, trumpet, t, "o5 l8 d4. < a > d4 e4 | d4 < b4 > c+4 e4 | d1 ^1", 0);
        Phrase(song, horn, t, "o4 l8 f+4. d f+4 a4 | b4 g4 a4 a4 | f+1 ^1", 0);
        Pad(song, brass, t, chords, 0, 62, 104);
        Pad(song, strings, t, chords, 0, 66, 96);
        Bass(song, tuba, t, Progression("D | G A"), 0, 33, 104, "R...5...");
        song.Note(tuba, t + 2 * bar, 2 * bar - 60, 38, 104);
        Groove(song, kit, t, 1, kMarch);
        Groove(song, kit, t + bar, 1, kFill);
        song.Note(kit, t + 2 * bar, kBeat, drum::Crash, 120);
        song.Note(hit, t + 2 * bar, kBeat, 62, 120);
        Phrase(song, timpani, t + 2 * bar, "o3 l32 [d]48 l4 d r", 0);
        Phrase(song, taiko, t + 2 * bar, "o2 v120 a4 r4 a4 r4 | v127 a4 r2.", 0);
        t += 4 * bar;
    }
    return song;
}

}  // namespace assetgen::tunes
