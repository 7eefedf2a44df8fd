// The three short tunes: the watermelon game, its title fanfare, and game over.
#include "tune_pieces.h"

namespace assetgen::tunes {

using namespace score;

// "Kelpo2.mid": a bouncing beach tune on steel drums and xylophone, 24 s, once through the
// 15-second game with room to spare.
Song MelonGameTune() {
    // At 160 beats a minute a four-beat bar lasts 1.5 s. Two bars of introduction, eight of tune,
    // four of repeat and two of tag make 16 bars, or 24 s; cutting more than six would make it
    // shorter than the game.
    Song song("Kelpo - watermelon", 160);
    const int steel = song.AddPart({"Steel drums", 0, gm::SteelDrums, 110, 60, 40});
    const int xylo = song.AddPart({"Xylophone", 1, gm::Xylophone, 96, 80, 40});
    const int marimba = song.AddPart({"Marimba", 2, gm::Marimba, 84, 44, 30});
    const int bass = song.AddPart({"Bass", 3, gm::AcousticBass, 104, 64, 20});
    const int brass = song.AddPart({"Brass", 4, gm::Brass, 78, 70, 40});
    const int kit = song.AddPart({"Drums", kDrums, 0, 100, 64, 30});
    const int bar = song.bar();
    // The melodies and chords are already in F, so 0 leaves them there. Every pitched call below
    // takes this key, so another value would move the whole tune together, while the drums stay as
    // they are.
    const int key = 0;  // written in F
    // The high conga plays on steps 2, 5, 10 and 13 and the low one on 0, 8 and 12, so the two
    // answer each other and never strike together.
    const std::vector<DrumLine> beach{
        {drum::Kick, "x.....x.x......."},      {drum::SideStick, "....o.......o..."},
        {drum::HighConga, "..o..o....o..o.."}, {drum::LowConga, "o.......o...o..."},
        {drum::Shaker, "gogogogogogogogo"},    {drum::Cowbell, "x.......x......."},
    };
    int t = 0;
    // Two bars of drums with the beach whistle.
    Groove(song, kit, t, 2, beach);
    // The whistle blows on the first beat of both bars and again on the third beat of the second,
    // so the calls come closer together as the tune approaches.
    song.Note(kit, t, kBeat, drum::ShortWhistle, 110);
    song.Note(kit, t + bar, kBeat, drum::ShortWhistle, 110);
    song.Note(kit, t + bar + 2 * kBeat, kBeat, drum::ShortWhistle, 110);
    // C and C7 are the dominant of F, so the introduction leans towards the first chord of the
    // tune.
    Bass(song, bass, t, Progression("C | C7"), key, 36, 96, "R..R..5.");
    t += 2 * bar;

    const char* melody =
        "o5 l8 c c < a > c d c < a f | g4 a b- a4 r4 | b- b- a g f g a b- | > c4 < a4 g4 r4 |"
        " > c c < a > c d c < a f | d f a > d c4 < a4 | g a b- g > c < b- a g | f4 a4 f4 r4";
    const auto chords = Progression("F | C7 | Bb | F C | F | Dm | Gm7 C7 | F");
    Phrase(song, steel, t, melody, key);
    // The marimba strikes on steps 2, 6, 10 and 14, half a beat after each beat.
    Comp(song, marimba, t, chords, key, 64, 80, "..x...x...x...x.");
    Bass(song, bass, t, chords, key, 36, 100, "R..R..5.");
    // With the fill set, the eighth bar is kFill in place of the beach beat, leading into the
    // repeat.
    Drums(song, kit, t, 8, beach, true);
    t += 8 * bar;

    // The first half again, higher and brighter, and a little tag to close.
    const char* again = "o5 l8 c c < a > c d c < a f | g4 a b- a4 r4 | b- b- a g f g a b- | > c4 < a4 g4 r4";
    Phrase(song, xylo, t, again, key + 12);
    Phrase(song, steel, t, again, key);
    const auto half = Progression("F | C7 | Bb | F C");
    Comp(song, brass, t, half, key, 66, 84, "x..x..x...x.....");
    Comp(song, marimba, t, half, key, 64, 80, "..x...x...x...x.");
    Bass(song, bass, t, half, key, 36, 100, "R..R..5.");
    // No fill is asked for here because the tag that follows opens with kFill itself; two fill
    // bars in a row would blur the ending.
    Drums(song, kit, t, 4, beach, false);
    t += 4 * bar;

    const auto tag = Progression("C7 | F");
    Phrase(song, xylo, t, "o5 l8 c c < a f g4 e4 | f4 r4 r2", key + 12);
    Phrase(song, steel, t, "o5 l8 c c < a f g4 e4 | f4 r4 r2", key);
    Comp(song, brass, t, tag, key, 66, 96, "x.x.x...x.......");
    Bass(song, bass, t, tag, key, 36, 100, "R.5.R...");
    Groove(song, kit, t, 1, kFill);
    // Crash and kick land with the melody's final f4; the whistle answers a beat later, while the
    // melody rests.
    song.Note(kit, t + bar, kBeat, drum::Crash, 110);
    song.Note(kit, t + bar, kBeat, drum::Kick, 110);
    song.Note(kit, t + bar + kBeat, kBeat, drum::ShortWhistle, 100);
    return song;
}

// "Kelpo7.mid": the bonus game's title card, a five-second brass fanfare.
Song MelonFanfare() {
    // The parts run for ten beats, a full bar and then six beats with the tied last chord, which
    // at 120 beats a minute makes 5 s.
    Song song("Kelpo - bonus fanfare", 120);
    const int trumpet = song.AddPart({"Trumpet", 0, gm::Trumpet, 112, 64, 50});
    const int brass = song.AddPart({"Brass", 1, gm::Brass, 96, 50, 50});
    const int trombone = song.AddPart({"Trombone", 2, gm::Trombone, 96, 80, 50});
    const int timpani = song.AddPart({"Timpani", 3, gm::Timpani, 100, 64, 50});
    const int kit = song.AddPart({"Drums", kDrums, 0, 100, 64, 40});
    // The parts are written in C, and two semitones down gives B flat.
    const int key = -2;  // B flat
    Phrase(song, trumpet, 0, "o4 l12 g g g l8 > c4. < g > c e | g4 e g (eg>c)2 ^2", key);
    Phrase(song, brass, 0, "o4 l12 e e e l8 (eg)4. r (eg) (g>c) | (>ce)4 (gc) (>ce) (eg>c)2 ^2", key);
    Phrase(song, trombone, 0, "o3 l4 c r g r | c g c2 ^2", key);
    // Sixteen sixteenths roll through the first bar; the closing sixteen thirty-seconds fill two
    // beats, under the tied half of the last chord.
    Phrase(song, timpani, 0, "o2 l16 [g]16 | > c4 < g4 > c2 | l32 [c]16", key + 12);
    Groove(song, kit, 0, 1, {{drum::Snare, "gggggggooooooxxx"}});
    // Beat 3 of the second bar is where the trumpet, brass and trombone reach their last chord, so
    // the crash and kick mark its start.
    song.Note(kit, song.bar() + 2 * kBeat, kBeat, drum::Crash, 120);
    song.Note(kit, song.bar() + 2 * kBeat, kBeat, drum::Kick, 110);
    return song;
}

// "Kelpo6.mid": game over, fifteen sad seconds: oboe over strings, a falling line.
Song GameOverTune() {
    Song song("Kelpo - game over", 66);
    const int oboe = song.AddPart({"Oboe", 0, gm::Oboe, 110, 64, 70});
    const int strings = song.AddPart({"Strings", 1, gm::SlowStrings, 86, 64, 80});
    const int piano = song.AddPart({"Piano", 2, gm::Piano, 84, 54, 60});
    const int cello = song.AddPart({"Cello", 3, gm::Cello, 90, 74, 70});
    const int timpani = song.AddPart({"Timpani", 4, gm::Timpani, 80, 64, 60});
    const auto chords = Progression("Am | F | Dm6 E7 | Am");
    // The line sinks from e to d, then g+, the third of E7, pulls it up a semitone to the final a.
    // Its four bars match the four of chords, about 14.5 s at 66 beats a minute.
    Phrase(song, oboe, 0, "o5 l8 q8 e4. d c4 < b4 | a4. g f2 | f4 e4 d4 g+4 | a1");
    Pad(song, strings, 0, chords, 0, 62, 70);
    Arpeggio(song, piano, 0, chords, 0, 60, 58, {0, 1, 2, 3, 2, 1, 2, 3}, kBeat / 2, kBeat);
    Bass(song, cello, 0, chords, 0, 36, 80, "R-------5-------");
    // The fade covers just the fourth bar, where the last Am is held, and stops at 70, so the
    // strings soften without dying away.
    song.Fade(strings, 3 * song.bar(), song.bar(), 127, 70);
    Phrase(song, timpani, 3 * song.bar(), "o2 v70 a4 r2.");
    return song;
}

}  // namespace assetgen::tunes
