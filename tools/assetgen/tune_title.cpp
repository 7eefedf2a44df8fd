// "Kelpo1.mid", the title tune: the main theme as a bright festival march, about 75 seconds
// (the menu shows for 22 s, then the attract animation runs for about half a minute before
// the menu, and the tune, start again).
#include "tune_pieces.h"

namespace assetgen::tunes {

using namespace score;

Song TitleTune() {
    Song song("Kelpo - title", 132);
    const int flute = song.AddPart({"Flute", 0, gm::Flute, 112, 64, 50});
    const int trumpet = song.AddPart({"Trumpet", 1, gm::Trumpet, 96, 70, 50});
    const int brass = song.AddPart({"Brass", 2, gm::Brass, 80, 54, 50});
    const int strings = song.AddPart({"Strings", 3, gm::Strings, 70, 80, 60});
    const int shamisen = song.AddPart({"Shamisen", 4, gm::Shamisen, 88, 36, 30});
    const int koto = song.AddPart({"Koto", 5, gm::Koto, 76, 96, 40});
    const int bass = song.AddPart({"Bass", 6, gm::FingerBass, 100, 64, 20});
    const int taiko = song.AddPart({"Taiko", 7, gm::Taiko, 100, 64, 40});
    const int kit = song.AddPart({"Drums", kDrums, 0, 100, 64, 30});
    const int bar = song.bar();
    int t = 0;

    // Intro: the drums call, the brass answer, the shamisen runs up into the theme.
    {
        const int key = 2;
        const auto chords = Progression("C | C | F G | G7");
        Groove(song, taiko, t, 4, kFestivalTaiko);
        Groove(song, kit, t + 2 * bar, 2, kFestivalKit);
        Comp(song, brass, t, chords, key, 67, 100, "x..x..x.x.......");
        Phrase(song, shamisen, t + 2 * bar, "o4 l8 c d e g a g e d | c d e g a4 > c4", key);
        Bass(song, bass, t + 2 * bar, Progression("F G | G7"), key, 36, 96, "R.5.8.5.");
        t += 4 * bar;
    }
    const auto chordsA = Progression(kMainAChords);
    const auto chordsB = Progression(kMainBChords);
    // First strain on the flute over the shamisen's off-beats.
    {
        const int key = 2;
        Phrase(song, flute, t, kMainA, key + 12);
        Comp(song, shamisen, t, chordsA, key, 62, 84, "..x...x...x...x.");
        Arpeggio(song, koto, t, chordsA, key, 70, 62, {0, 1, 2, 3, 4, 3, 2, 1}, kBeat / 2, kBeat);
        Bass(song, bass, t, chordsA, key, 36, 100, "R.5.8.5.");
        Drums(song, kit, t, 8, kFestivalKit, true);
        Groove(song, taiko, t, 8, kFestivalTaiko, 90);
        t += 8 * bar;
    }
    // Again, the trumpet leading and the flute doubling it an octave above.
    {
        const int key = 2;
        Phrase(song, trumpet, t, kMainA, key);
        Phrase(song, flute, t, kMainA, key + 12);
        Pad(song, strings, t, chordsA, key, 64, 70);
        Comp(song, brass, t, chordsA, key, 60, 78, "x.....x...x.....");
        Comp(song, shamisen, t, chordsA, key, 62, 80, "..x...x...x...x.");
        Bass(song, bass, t, chordsA, key, 36, 100, "R.5.8.5.");
        Drums(song, kit, t, 8, kFestivalKit, true);
        Groove(song, taiko, t, 8, kFestivalTaiko, 90);
        t += 8 * bar;
    }
    // Second strain, lighter: strings and koto under the flute.
    {
        const int key = 2;
        Phrase(song, flute, t, kMainB, key + 12);
        Pad(song, strings, t, chordsB, key, 62, 80);
        Arpeggio(song, koto, t, chordsB, key, 67, 70, {0, 1, 2, 1, 2, 3, 2, 1}, kBeat / 2, kBeat);
        Bass(song, bass, t, chordsB, key, 36, 92, "R--5R-5-");
        Drums(song, kit, t, 8,
              {{drum::Kick, "x.......x......."},
               {drum::ClosedHat, "o.o.o.o.o.o.o.o."},
               {drum::SideStick, "....o.......o..."}},
              false, 80);
        t += 8 * bar;
    }
    // One bar on the new key's dominant, and the drums roll into it.
    {
        const int key = 4;
        const auto pivot = Progression("G7");
        Pad(song, brass, t, pivot, key, 62, 90);
        Pad(song, strings, t, pivot, key, 66, 90);
        Bass(song, bass, t, pivot, key, 36, 100, "R.R.5.5.");
        Groove(song, kit, t, 1, kFill);
        Phrase(song, shamisen, t, "o3 l16 g a b > d e f g a b > d e f g4", key);
        t += bar;
    }
    // The first strain once more, a tone higher, everything playing.
    {
        const int key = 4;
        Phrase(song, flute, t, kMainA, key + 12);
        Phrase(song, trumpet, t, kMainA, key);
        Pad(song, strings, t, chordsA, key, 67, 84);
        Comp(song, brass, t, chordsA, key, 62, 86, "x.....x...x.....");
        Comp(song, shamisen, t, chordsA, key, 62, 84, "..x...x...x...x.");
        Arpeggio(song, koto, t, chordsA, key, 72, 60, {0, 1, 2, 3, 4, 3, 2, 1}, kBeat / 2, kBeat);
        Bass(song, bass, t, chordsA, key, 36, 104, "R.5.8.5.");
        Drums(song, kit, t, 8, kFestivalKit, false);
        Groove(song, taiko, t, 8, kFestivalTaiko, 100);
        t += 8 * bar;
    }
    // Coda: a last cadence and a long held chord with the taiko.
    {
        const int key = 4;
        const auto chords = Progression("C | F G | C | C");
        Phrase(song, flute, t, "o5 l8 e d c d e4 g4 | a4 g4 e4 d4 | c1 ^1", key);
        Phrase(song, trumpet, t, "o4 l8 g f e f g4 > c4 | c4 < a4 b4 g4 | e1 ^1", key);
        Pad(song, strings, t, chords, key, 64, 90);
        Pad(song, brass, t + 2 * bar, Progression("C"), key, 60, 100);
        Bass(song, bass, t, Progression("C | F G"), key, 36, 100, "R.5.8.5.");
        song.Note(bass, t + 2 * bar, 2 * bar - 60, 36 + key, 100);
        Groove(song, kit, t, 1, kFestivalKit);
        Groove(song, kit, t + bar, 1, kFill);
        song.Note(kit, t + 2 * bar, kBeat, drum::Crash, 118);
        song.Note(kit, t + 2 * bar, kBeat, drum::Kick, 118);
        Phrase(song, taiko, t + 2 * bar, "o3 v118 c4 v80 c8 c8 v118 c4 r4 | v127 c4 r2.");
        t += 4 * bar;
    }
    return song;
}

}  // namespace assetgen::tunes
