// "Kelpo8.mid", the ending: almost ten minutes, warm, the end of summer. The ending scrolls
// for about nine and a half minutes and changes its picture halfway; the tune's two halves
// follow it. The first half, in C, brings the ending's own two themes and the main theme
// slowly; the second, in D and then E, remembers the story's theme and the shop's, and ends
// with everything playing and a long last chord.
#include "tune_pieces.h"

namespace assetgen::tunes {

using namespace score;

namespace {

// A dot adds half a note's length and > or < shifts the octave, so the first bar, g4 c4 e4. d,
// comes to 1 + 1 + 1.5 + 0.5 = 4 beats. The closing d2 lies over G7 and leaves the theme open: it
// leads on well but cannot end the tune, and the coda has closing bars of its own.
constexpr std::string_view kEndE =
    "o4 l8 g4 > c4 e4. d | d2 < b4 g4 | > c4 < a4 > e4. d | < b2. r4 |"
    " a4 > c4 f4. e | e2 d4 c4 | d4. c < a4 > c4 | c4 d4 d2";
// Eight bars, to match the eight of kEndE; two names within a bar share it, as G7sus4 and G7 do in
// the last. Melody and chords are placed separately at the same tick, so a change to the length of
// one must be made in the other too.
constexpr std::string_view kEndEChords = "C | G/B | Am | Em/G | F | C/E | Dm7 | G7sus4 G7";
constexpr std::string_view kEndF =
    "o4 l8 a > c f4 e4 c4 | d4. < b g2 | g b > e4 d4 < b4 | > c2. r4 |"
    " < f a > d4 c4 < a4 | b4. > d g2 | e4 g4 a4 f4 | g2 d2";
constexpr std::string_view kEndFChords = "F | G | Em | Am | Dm7 | G | C/E F | G";

// Each string is one bar of sixteen steps, four to a beat. An x strikes a note and the dashes
// after it hold it, so x---x-x-x---x--- gives 1, 1/2, 1/2, 1 and 1 beats. The bells, guitar and
// piano solos all draw on this list, so an edit here changes all three.
const std::vector<std::string> kSongRhythms{
    "x---x-x-x---x---", "x-x-x---x-----x-", "x---x---x-x-x---", "x-----x-x---x-x-", "x-x-x-x-x-------",
};
// Counting steps from 0, the side stick falls on 4 and 12, which are beats 2 and 4, and the second
// kick on 10, half a beat after beat 3.
const std::vector<DrumLine> kBrushKit{
    {drum::Kick, "x.........x....."},
    {drum::SideStick, "....o.......o..."},
    {drum::Shaker, "o.g.o.g.o.g.o.g."},
};
// Keeps the backbeat of kBrushKit on steps 4 and 12 but gives it to the snare, and adds a kick on
// step 6. It is kept for the fullest choruses.
const std::vector<DrumLine> kWarmKit{
    {drum::Kick, "x.....x...x....."},
    {drum::Snare, "....o.......o..."},
    {drum::ClosedHat, "o.o.o.o.o.o.o.o."},
};

}  // namespace

// Builds the tune section by section along one running position, t. The sections add up to 93 bars
// before the "memories" marker and 198 in all; at 80 beats a minute a four-beat bar lasts 3 s, so
// that is 4 min 39 s and 9 min 54 s, plus the little that the slowing coda adds. Anyone adding or
// cutting a section should redo this sum, since the halves follow the picture.
Song EndingTune() {
    const double tempo = 80;
    Song song("Kelpo - ending", tempo);
    // The second value is the MIDI channel. These sixteen parts fill all of 0 to 15, with 9 passed
    // over because General MIDI keeps it for percussion, so a further instrument would have to
    // replace or share one. The returned numbers are what the calls below use to name a part.
    const int piano = song.AddPart({"Piano", 0, gm::Piano, 124, 60, 60});
    const int flute = song.AddPart({"Flute", 1, gm::Flute, 102, 72, 70});
    const int oboe = song.AddPart({"Oboe", 2, gm::Oboe, 96, 54, 70});
    const int strings = song.AddPart({"Strings", 3, gm::Strings, 80, 64, 80});
    const int guitar = song.AddPart({"Guitar", 4, gm::NylonGuitar, 90, 44, 50});
    const int horn = song.AddPart({"Horn", 5, gm::Horn, 92, 76, 70});
    const int harp = song.AddPart({"Harp", 6, gm::Harp, 80, 84, 60});
    const int koto = song.AddPart({"Koto", 7, gm::Koto, 94, 56, 60});
    const int shakuhachi = song.AddPart({"Shakuhachi", 8, gm::Shakuhachi, 104, 70, 80});
    const int kit = song.AddPart({"Drums", kDrums, 0, 72, 64, 50});
    const int bass = song.AddPart({"Bass", 10, gm::FretlessBass, 92, 64, 30});
    const int clarinet = song.AddPart({"Clarinet", 11, gm::Clarinet, 96, 50, 60});
    const int bells = song.AddPart({"Bells", 12, gm::Vibraphone, 80, 80, 70});
    const int cello = song.AddPart({"Cello", 13, gm::Cello, 86, 74, 70});
    const int brass = song.AddPart({"Brass", 14, gm::Brass, 72, 60, 70});
    const int music = song.AddPart({"Music box", 15, gm::MusicBox, 76, 88, 70});
    const int bar = song.bar();

    const auto chordsE = Progression(kEndEChords);
    const auto chordsF = Progression(kEndFChords);
    const auto chordsMainA = Progression(kMainAChords);
    const auto chordsMainB = Progression(kMainBChords);
    const auto chordsStoryS = Progression(kStorySChords);
    const auto chordsStoryT = Progression(kStoryTChords);
    const auto chordsShopA = Progression(kShopAChords);
    const auto chordsShopB = Progression(kShopBChords);
    // Each entry picks a tone of the current chord, counted from 0. Eight entries at half a beat
    // each fill exactly one bar, so the figure restarts with every bar; wide reaches higher than
    // rolling and serves the bare piano passages.
    const std::vector<int> rolling{0, 1, 2, 3, 2, 1, 2, 1};
    const std::vector<int> wide{0, 2, 4, 5, 4, 2, 1, 2};

    // The common ground of most sections: strings holding the chords, a harp or guitar rolling
    // them, and the bass.
    auto ground = [&](int t, const std::vector<ChordSpan>& chords, int key, int roller, int level) {
        // The level is a percentage applied in whole numbers, so multiplying before dividing
        // matters: at 95 the three parts get 57, 62 and 79, whereas 95 / 100 on its own would be
        // 0. The lambda gets t by value and does not advance it; the caller does that.
        Pad(song, strings, t, chords, key, 62, 60 * level / 100);
        Arpeggio(song, roller, t, chords, key, 57, 66 * level / 100, rolling, kBeat / 2, kBeat);
        Bass(song, bass, t, chords, key, 28, 84 * level / 100, "R-------5---R---");
    };

    // Everything in a section is placed relative to t, which then moves on by the section's
    // length. A wrong step here would shift all that follows, making sections overlap or leaving a
    // gap.
    int t = 0;
    // ---- first half, in C ----
    song.Marker(t, "summer's end");
    {
        const auto chords = Progression("C | F/C | C | G/B");
        Arpeggio(song, piano, t, chords, 0, 60, 80, wide, kBeat / 2, kBeat);
        Bass(song, bass, t, chords, 0, 28, 80, "R---------------");
        t += 4 * bar;
    }
    Phrase(song, piano, t, kEndE, 12, 108);
    // Theme and broken chords share the piano part, and the theme is raised an octave to stay
    // above the accompaniment. Each broken-chord note lasts a whole beat while the next starts
    // after half, so they ring into one another.
    Arpeggio(song, piano, t, chordsE, 0, 55, 70, rolling, kBeat / 2, kBeat);
    // The strings wait four bars, so they need just the second half of kEndEChords, written out
    // again here. If those chords change, this copy must change with them.
    Pad(song, strings, t + 4 * bar, Progression("F | C/E | Dm7 | G7sus4 G7"), 0, 60, 50);
    Bass(song, bass, t, chordsE, 0, 28, 80, "R-------5-------");
    t += 8 * bar;

    Phrase(song, flute, t, kEndE, 12);
    ground(t, chordsE, 0, guitar, 100);
    t += 8 * bar;

    Phrase(song, oboe, t, kEndF, 12);
    ground(t, chordsF, 0, harp, 100);
    t += 8 * bar;

    // The strings carry the tune an octave above the horn. ground is not used because it would
    // also lay held chords on the strings part, so the harp and bass are written out by
    // themselves.
    Phrase(song, strings, t, kEndE, 12);
    Phrase(song, horn, t, kEndE, 0);
    Arpeggio(song, harp, t, chordsE, 0, 57, 62, rolling, kBeat / 2, kBeat);
    Bass(song, bass, t, chordsE, 0, 28, 84, "R-------5---R---");
    Groove(song, kit, t, 8, kBrushKit, 60);
    t += 8 * bar;

    {
        // A quiet bar of piano between the two themes.
        const auto chords = Progression("C | F | Dm7 | G7sus4 G7");
        Arpeggio(song, piano, t, chords, 0, 62, 78, wide, kBeat / 2, kBeat);
        Phrase(song, music, t, "o6 l4 e d c < g | a2 > c2 | d c < a f | g1", 0, 104);
        Bass(song, bass, t, chords, 0, 28, 76, "R---------------");
        t += 4 * bar;
    }

    // The main theme, slowly: flute and harp, then clarinet, then the strings together.
    Phrase(song, flute, t, kMainA, 12);
    ground(t, chordsMainA, 0, harp, 95);
    t += 8 * bar;
    Phrase(song, clarinet, t, kMainB, 0);
    ground(t, chordsMainB, 0, guitar, 95);
    // The bells are kept between 79 and 93, above the clarinet, whose highest note in this theme
    // is 76, so the solo never crosses the melody.
    Improvise(song, bells, t, chordsMainB, 0, kPentatonic, 79, 93, 56, kSongRhythms, 81);
    t += 8 * bar;
    Phrase(song, strings, t, kMainA, 12);
    Phrase(song, cello, t, kMainA, -12);
    Arpeggio(song, harp, t, chordsMainA, 0, 57, 64, rolling, kBeat / 2, kBeat);
    Bass(song, bass, t, chordsMainA, 0, 28, 86, "R-------5---R---");
    Groove(song, kit, t, 8, kBrushKit, 65);
    t += 8 * bar;

    // The guitar sings a chorus of its own over the ending's chords.
    Improvise(song, guitar, t, chordsE, 0, kMajor, 60, 79, 86, kSongRhythms, 82);
    Pad(song, strings, t, chordsE, 0, 62, 56);
    Arpeggio(song, piano, t, chordsE, 0, 55, 56, rolling, kBeat / 2, kBeat);
    Bass(song, bass, t, chordsE, 0, 28, 84, "R-------5---R---");
    Groove(song, kit, t, 8, kBrushKit, 60);
    t += 8 * bar;

    Phrase(song, piano, t, kEndF, 12);
    ground(t, chordsF, 0, guitar, 100);
    Groove(song, kit, t, 8, kBrushKit, 65);
    t += 8 * bar;

    Phrase(song, flute, t, kEndE, 12);
    Phrase(song, strings, t, kEndE, 0);
    Phrase(song, horn, t, kEndE, -12);
    Arpeggio(song, harp, t, chordsE, 0, 57, 68, rolling, kBeat / 2, kBeat);
    Bass(song, bass, t, chordsE, 0, 28, 90, "R-----5-R---5---");
    Groove(song, kit, t, 8, kWarmKit, 70);
    t += 8 * bar;

    {
        // Over to D for the second half.
        const auto chords = Progression("Am | F | Dm7 | G7sus4 | A7");
        Pad(song, strings, t, chords, 0, 62, 64);
        Arpeggio(song, piano, t, chords, 0, 60, 60, rolling, kBeat / 2, kBeat);
        Phrase(song, cello, t, "o3 l4 a2 e2 | f2 a2 | f2 d2 | g1 | c+1", 0);
        Bass(song, bass, t, chords, 0, 28, 76, "R---------------");
        t += 5 * bar;
    }

    // ---- second half, in D: memories of the summer ----
    song.Marker(t, "memories");
    {
        // Added to themes and chords written in C, 2 semitones give D. Melodies may add or take 12
        // more to change octave, but the chords must keep the plain key.
        const int key = 2;
        Phrase(song, music, t, kEndE, key + 12);
        Pad(song, strings, t, chordsE, key, 62, 66);
        Bass(song, bass, t, chordsE, key, 30, 80, "R-------5-------");
        t += 8 * bar;

        Phrase(song, shakuhachi, t, kEndF, key);
        ground(t, chordsF, key, harp, 95);
        t += 8 * bar;

        // The story's theme on the koto, its answer on the oboe (written in F, played in D).
        Phrase(song, koto, t, kStoryS, key - 3);
        ground(t, chordsStoryS, key - 3, guitar, 90);
        t += 8 * bar;
        Phrase(song, oboe, t, kStoryT, key - 3);
        ground(t, chordsStoryT, key - 3, harp, 90);
        t += 8 * bar;

        // The shop's tune, remembered slowly on the vibraphone and the flute.
        Phrase(song, bells, t, kShopA, key - 12);
        ground(t, chordsShopA, key, guitar, 90);
        Groove(song, kit, t, 8, kBrushKit, 60);
        t += 8 * bar;
        Phrase(song, flute, t, kShopB, key - 12);
        ground(t, chordsShopB, key, harp, 90);
        Groove(song, kit, t, 8, kBrushKit, 60);
        t += 8 * bar;

        Improvise(song, piano, t, chordsF, key, kMajor, 64, 86, 78, kSongRhythms, 83);
        Pad(song, strings, t, chordsF, key, 62, 58);
        Bass(song, bass, t, chordsF, key, 30, 84, "R-------5---R---");
        t += 8 * bar;

        Phrase(song, cello, t, kEndE, key - 12, 104);
        Arpeggio(song, piano, t, chordsE, key, 60, 74, rolling, kBeat / 2, kBeat);
        Pad(song, strings, t, chordsE, key, 64, 50);
        Bass(song, bass, t, chordsE, key, 30, 80, "R-------5-------");
        t += 8 * bar;

        Phrase(song, horn, t, kEndE, key);
        Phrase(song, strings, t, kEndE, key + 12);
        Arpeggio(song, harp, t, chordsE, key, 57, 66, rolling, kBeat / 2, kBeat);
        Bass(song, bass, t, chordsE, key, 30, 86, "R-----5-R---5---");
        Groove(song, kit, t, 8, kBrushKit, 70);
        t += 8 * bar;
    }
    {
        // One bar on E's dominant.
        const auto pivot = Progression("G7");
        Pad(song, strings, t, pivot, 4, 64, 80);
        Arpeggio(song, harp, t, pivot, 4, 57, 70, {0, 1, 2, 3, 4, 5, 6, 7}, kBeat / 2, 2 * kBeat);
        // Note takes a finished pitch and no key, so 35 is already the B under the B7 chord.
        // Stopping 40 ticks short leaves a small gap before the next bass note.
        song.Note(bass, t, bar - 40, 35, 84);
        t += bar;
    }
    // ---- in E: everybody ----
    song.Marker(t, "together");
    {
        const int key = 4;
        Phrase(song, flute, t, kEndF, key + 12);
        Phrase(song, strings, t, kEndF, key);
        Pad(song, brass, t, chordsF, key, 60, 60);
        Arpeggio(song, harp, t, chordsF, key, 57, 66, rolling, kBeat / 2, kBeat);
        Bass(song, bass, t, chordsF, key, 28, 90, "R-----5-R---5---");
        Groove(song, kit, t, 8, kWarmKit, 75);
        t += 8 * bar;

        Phrase(song, strings, t, kMainA, key + 12);
        Phrase(song, horn, t, kMainA, key);
        Phrase(song, cello, t, kMainA, key - 12);
        Pad(song, brass, t, chordsMainA, key, 60, 64);
        Arpeggio(song, piano, t, chordsMainA, key, 57, 64, rolling, kBeat / 2, kBeat);
        Bass(song, bass, t, chordsMainA, key, 28, 92, "R-----5-R---5---");
        Groove(song, kit, t, 8, kWarmKit, 80);
        t += 8 * bar;

        Phrase(song, piano, t, kEndE, key + 12);
        Phrase(song, flute, t, kEndE, key + 12);
        Pad(song, strings, t, chordsE, key, 62, 72);
        Arpeggio(song, guitar, t, chordsE, key, 57, 64, rolling, kBeat / 2, kBeat);
        Bass(song, bass, t, chordsE, key, 28, 88, "R-------5---R---");
        Groove(song, kit, t, 8, kBrushKit, 65);
        t += 8 * bar;

        // Coda: the first phrase once more, slowing, and a long last chord.
        const auto chords = Progression("C | G/B | Am | F G7sus4 | C | C | C | C");
        // One tempo change on each of 16 beats, falling by 1.6 from 80 to 56 over four bars.
        // Nothing restores it, so the last chord is held at 56.
        for (int beat = 0; beat < 16; ++beat) song.Tempo(t + beat * kBeat, tempo - 1.6 * beat);
        // Three bars of kEndE, then a new fourth bar that falls through c to b and settles on the
        // keynote. The ties hold it for four bars, matching the eight bars of chords.
        Phrase(song, flute, t, "o4 l8 g4 > c4 e4. d | d2 < b4 g4 | > c4 < a4 > e4. d | d2 c4 < b4 | > c1 ^1 ^1 ^1",
               key + 12);
        Phrase(song, strings, t, "o4 l8 g4 > c4 e4. d | d2 < b4 g4 | > c4 < a4 > e4. d | d2 c4 < b4 | > c1 ^1 ^1 ^1",
               key);
        Pad(song, strings, t, chords, key, 60, 66);
        Pad(song, brass, t + 4 * bar, Progression("C"), key, 60, 60);
        song.Fade(brass, t + 4 * bar, 4 * bar, 127, 30);
        // The strings play both the melody's last note and the held chord on one part, so this
        // fade covers both. It starts a bar into the chord and ends with it.
        song.Fade(strings, t + 5 * bar, 3 * bar, 127, 30);
        Arpeggio(song, harp, t, Progression("C | G/B | Am | F G7sus4"), key, 57, 64, rolling, kBeat / 2, kBeat);
        Arpeggio(song, harp, t + 4 * bar, Progression("C"), key, 55, 60, {0, 1, 2, 3, 4, 5, 6, 7}, kBeat / 2,
                 4 * kBeat);
        Bass(song, bass, t, Progression("C | G/B | Am | F G7sus4"), key, 28, 84, "R-------5-------");
        song.Note(bass, t + 4 * bar, 4 * bar - 60, 28 + key, 84);
        // In E these two pitches are 80 and 88, the third and the keynote of the final chord; they
        // last for half of its four bars.
        song.Note(bells, t + 4 * bar, 2 * bar, 76 + key, 70);
        song.Note(bells, t + 4 * bar, 2 * bar, 84 + key, 60);
        t += 8 * bar;
    }
    return song;
}

}  // namespace assetgen::tunes
