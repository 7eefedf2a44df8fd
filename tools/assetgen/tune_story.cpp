// "Kelpo5.mid", the story: six gentle minutes (6 min 12 s, the length of the scrolling story)
// in three movements that turn with the story's three pictures (at 1 min 57 s and 3 min
// 55 s): a quiet morning in F on piano, flute and oboe; memories in G on koto and shakuhachi;
// and the way home in F again with the whole small band, slowing into the last chord.
#include "tune_pieces.h"

namespace assetgen::tunes {

using namespace score;

namespace {

// Every rhythm is sixteen steps with no rests and no note on an odd step, so the shortest note is
// an eighth. The first reads 4 + 2 + 2 + 8 steps: a quarter, two eighths, a half.
const std::vector<std::string> kGentleRhythms{
    "x---x-x-x-------", "x-----x-x---x---", "x---x---x-x-x---", "x-------x---x---", "x-x-x---x-------",
};
// Side stick on steps 4 and 12 gives beats two and four; the second kick, on step 10, falls
// between beats three and four.
const std::vector<DrumLine> kSoftKit{
    {drum::Kick, "x.........x....."},
    {drum::SideStick, "....o.......o..."},
    {drum::Shaker, "o.g.o.g.o.g.o.g."},
};

}  // namespace

// Builds the whole score along one time cursor, t. Calls made between two advances of t sound
// together, and t then moves on by the section's length, so each advance must match the bars just
// written or the sections gap or overlap. The caller sets the level and writes the file.
Song StoryTune() {
    // At 76 a four-beat bar lasts 240 / 76 = 3.16 s, so the 37 bars of the first movement end at
    // about 1 min 57 s. Changing the tempo or a section's bar count shifts the music against the
    // pictures.
    const double tempo = 76;
    Song song("Kelpo - story", tempo);
    const int piano = song.AddPart({"Piano", 0, gm::Piano, 120, 60, 60});
    const int flute = song.AddPart({"Flute", 1, gm::Flute, 116, 70, 70});
    const int oboe = song.AddPart({"Oboe", 2, gm::Oboe, 112, 54, 70});
    const int strings = song.AddPart({"Strings", 3, gm::SlowStrings, 96, 64, 80});
    const int guitar = song.AddPart({"Guitar", 4, gm::NylonGuitar, 106, 44, 50});
    const int musicBox = song.AddPart({"Music box", 5, gm::MusicBox, 90, 84, 70});
    const int harp = song.AddPart({"Harp", 6, gm::Harp, 98, 84, 60});
    const int koto = song.AddPart({"Koto", 7, gm::Koto, 110, 56, 60});
    const int shakuhachi = song.AddPart({"Shakuhachi", 8, gm::Shakuhachi, 116, 70, 80});
    // The melodic channels jump from 8 to 10 because General MIDI reserves channel 9, counted from
    // zero, for percussion.
    const int kit = song.AddPart({"Drums", kDrums, 0, 84, 64, 50});
    const int bass = song.AddPart({"Bass", 10, gm::FretlessBass, 108, 64, 30});
    const int cello = song.AddPart({"Cello", 11, gm::Cello, 100, 74, 70});
    const int choir = song.AddPart({"Voices", 12, gm::Oohs, 80, 64, 80});
    const int bar = song.bar();

    const auto chordsS = Progression(kStorySChords);
    const auto chordsT = Progression(kStoryTChords);
    // Indices into the chord's notes. Eight of them at half a beat each fill one bar, so the
    // figure starts afresh on every bar line; the closing 1 leads back to 0 without repeating a
    // note.
    const std::vector<int> rolling{0, 1, 2, 3, 2, 1, 2, 1};

    int t = 0;
    // ---- first movement, in F: a quiet morning ----
    song.Marker(t, "morning");
    {
        const auto chords = Progression("F | Bb/F | F | C/E");
        Arpeggio(song, piano, t, chords, 0, 60, 70, rolling, kBeat / 2, kBeat);
        // Octave shifts carry over bar lines: bar one drops from 6 to 5, bar three climbs back to
        // 6, bar four drops again. Each bar rests for two beats, leaving the piano figure alone
        // first.
        Phrase(song, musicBox, t, "o6 l8 r2 c4 < a4 | r2 b-4 f4 | r2 a4 > c4 | r2 < g2", 0);
        Bass(song, bass, t, chords, 0, 29, 80, "R-------5-------");
        t += 4 * bar;
    }
    // The last argument transposes in semitones: 12 lifts the tune an octave while the chords stay
    // at 0.
    Phrase(song, piano, t, kStoryS, 12);
    Pad(song, strings, t, chordsS, 0, 62, 60);
    Arpeggio(song, harp, t, chordsS, 0, 55, 62, rolling, kBeat / 2, kBeat);
    Bass(song, bass, t, chordsS, 0, 29, 84, "R-------5-------");
    t += 8 * bar;

    Phrase(song, flute, t, kStoryS, 0);
    Arpeggio(song, guitar, t, chordsS, 0, 57, 70, rolling, kBeat / 2, kBeat);
    Improvise(song, musicBox, t, chordsS, 0, kPentatonic, 79, 96, 60, kGentleRhythms, 51);
    Bass(song, bass, t, chordsS, 0, 29, 84, "R-------5---R---");
    t += 8 * bar;

    Phrase(song, oboe, t, kStoryT, 0);
    Pad(song, strings, t, chordsT, 0, 60, 72);
    Arpeggio(song, harp, t, chordsT, 0, 60, 64, rolling, kBeat / 2, kBeat);
    Bass(song, bass, t, chordsT, 0, 29, 84, "R-------5-------");
    t += 8 * bar;

    Phrase(song, flute, t, kStoryS, 12);
    Phrase(song, musicBox, t, kStoryS, 12);
    Pad(song, strings, t, chordsS, 0, 60, 70);
    Arpeggio(song, guitar, t, chordsS, 0, 57, 70, rolling, kBeat / 2, kBeat);
    Bass(song, bass, t, chordsS, 0, 29, 86, "R-------5---R---");
    // Pad, Arpeggio and Bass take their length from the progression; Groove has none, so its 8
    // must agree with the advance below.
    Groove(song, kit, t, 8, {{drum::Shaker, "o.g.o.g.o.g.o.g."}}, 60);
    t += 8 * bar;

    {
        const auto chords = Progression("C7sus4");
        Pad(song, strings, t, chords, 0, 62, 70);
        // Eight rising indices make one sweep across the bar instead of the rolling figure, each
        // note ringing for two beats.
        Arpeggio(song, harp, t, chords, 0, 60, 70, {0, 1, 2, 3, 4, 5, 6, 7}, kBeat / 2, 2 * kBeat);
        song.Note(bass, t, bar - 40, 36, 80);
        t += bar;
    }

    // ---- second movement, in G: memories of other summers ----
    song.Marker(t, "memories");
    {
        // The themes are written in F, so 2 semitones put tune and chords in G. The bass register
        // rises with them, from 29 (F) to 31 (G).
        const int key = 2;
        Phrase(song, koto, t, kStoryS, key);
        Pad(song, strings, t, chordsS, key, 62, 66);
        Bass(song, bass, t, chordsS, key, 31, 84, "R-------5-------");
        t += 8 * bar;

        Phrase(song, shakuhachi, t, kStoryT, key);
        Arpeggio(song, piano, t, chordsT, key, 60, 64, rolling, kBeat / 2, kBeat);
        Pad(song, strings, t, chordsT, key, 60, 56);
        Bass(song, bass, t, chordsT, key, 31, 84, "R-------5-------");
        t += 8 * bar;

        Phrase(song, guitar, t, kStoryS, key);
        // The range 76 to 93 is in sounding notes; the key does not shift it.
        Improvise(song, flute, t, chordsS, key, kPentatonic, 76, 93, 72, kGentleRhythms, 52);
        Arpeggio(song, koto, t, chordsS, key, 64, 56, {0, 2, 1, 3}, kBeat, kBeat);
        Bass(song, bass, t, chordsS, key, 31, 84, "R-------5---R---");
        Groove(song, kit, t, 8, kSoftKit, 55);
        t += 8 * bar;

        Phrase(song, shakuhachi, t, kStoryS, key + 12);
        Phrase(song, koto, t, kStoryS, key);
        Pad(song, strings, t, chordsS, key, 62, 72);
        Arpeggio(song, harp, t, chordsS, key, 60, 60, rolling, kBeat / 2, kBeat);
        Bass(song, bass, t, chordsS, key, 31, 86, "R-------5---R---");
        Groove(song, kit, t, 8, kSoftKit, 60);
        t += 8 * bar;
    }
    {
        // Down by fourths from G's country back to F's dominant.
        const auto chords = Progression("Em | Am7 | Dm7 | Gm7 | C7");
        // Key 0 again: these chords are spelled at their sounding pitch.
        Pad(song, strings, t, chords, 0, 62, 66);
        Arpeggio(song, piano, t, chords, 0, 60, 62, rolling, kBeat / 2, kBeat);
        // Each note belongs to its bar's chord, and the last, E, is the third of C7, a semitone
        // below the F that follows.
        Phrase(song, cello, t, "o3 l4 b2 g2 | a2 e2 | f2 a2 | b-2 g2 | e1", 0);
        Bass(song, bass, t, chords, 0, 28, 80, "R---------------");
        t += 5 * bar;
    }

    // ---- third movement, in F: the way home ----
    song.Marker(t, "home");
    // The strings carry the tune here, so the choir takes over the held chords.
    Phrase(song, strings, t, kStoryT, 0);
    Phrase(song, cello, t, kStoryT, -24);
    Arpeggio(song, piano, t, chordsT, 0, 60, 64, rolling, kBeat / 2, kBeat);
    Bass(song, bass, t, chordsT, 0, 29, 86, "R-------5---R---");
    Pad(song, choir, t, chordsT, 0, 60, 56);
    t += 8 * bar;

    Phrase(song, piano, t, kStoryS, 12);
    Phrase(song, flute, t, kStoryS, 0);
    Arpeggio(song, guitar, t, chordsS, 0, 57, 70, rolling, kBeat / 2, kBeat);
    Bass(song, bass, t, chordsS, 0, 29, 88, "R-----5-R---5---");
    Groove(song, kit, t, 8, kSoftKit, 65);
    t += 8 * bar;

    Improvise(song, piano, t, chordsS, 0, kMajor, 65, 84, 76, kGentleRhythms, 53);
    Pad(song, strings, t, chordsS, 0, 60, 62);
    Arpeggio(song, guitar, t, chordsS, 0, 55, 64, rolling, kBeat / 2, kBeat);
    Bass(song, bass, t, chordsS, 0, 29, 86, "R-----5-R---5---");
    Groove(song, kit, t, 8, kSoftKit, 60);
    t += 8 * bar;

    {
        const auto chords = Progression("Dm | Bb | Gm7 | C7sus4 C7");
        Arpeggio(song, piano, t, chords, 0, 62, 66, rolling, kBeat / 2, kBeat);
        // The tied G spans both chords of the last bar, since C7sus4 and C7 share it while their F
        // gives way to E.
        Phrase(song, oboe, t, "o5 l8 d2 f4 e4 | d2. r4 | d4. c < b-4 g4 | g2 ^4 r4", 0);
        Pad(song, strings, t, chords, 0, 60, 60);
        Bass(song, bass, t, chords, 0, 29, 80, "R-------5-------");
        t += 4 * bar;
    }

    Phrase(song, strings, t, kStoryS, 12);
    Phrase(song, flute, t, kStoryS, 12);
    Phrase(song, oboe, t, kStoryS, 0);
    Pad(song, choir, t, chordsS, 0, 60, 60);
    Arpeggio(song, harp, t, chordsS, 0, 55, 66, rolling, kBeat / 2, kBeat);
    Bass(song, bass, t, chordsS, 0, 29, 90, "R-----5-R---5---");
    Groove(song, kit, t, 8, kSoftKit, 70);
    t += 8 * bar;

    // Coda: the theme's first phrase, slowing, and the last chord left to ring.
    {
        const auto chords = Progression("F | Dm | Bb | C | F | F");
        // One tempo change per beat over four bars, from 76 down to 76 - 1.5 * 15 = 53.5, which
        // then holds for the final two bars.
        for (int beat = 0; beat < 16; ++beat) song.Tempo(t + beat * kBeat, tempo - 1.5 * beat);
        Phrase(song, flute, t, "o4 l8 a4. g f4 g4 | a4 > c4 d2 | f4. d c4 < a4 | g2. r4 | f1 ^1", 0);
        Pad(song, strings, t, chords, 0, 62, 66);
        Arpeggio(song, harp, t, Progression("F | Dm | Bb | C"), 0, 55, 60, rolling, kBeat / 2, kBeat);
        // The last of the eight notes starts at beat 3.5 and rings for three, ending at 6.5,
        // inside the eight beats that remain.
        Arpeggio(song, harp, t + 4 * bar, Progression("F"), 0, 53, 58, {0, 1, 2, 3, 4, 5, 6, 7}, kBeat / 2, 3 * kBeat);
        Bass(song, bass, t, chords, 0, 29, 80, "R-------5-------");
        // F, C, F and A, the lowest slightly louder, released 60 ticks before the end.
        song.Note(piano, t + 4 * bar, 2 * bar - 60, 53, 70);
        song.Note(piano, t + 4 * bar, 2 * bar - 60, 60, 64);
        song.Note(piano, t + 4 * bar, 2 * bar - 60, 65, 64);
        song.Note(piano, t + 4 * bar, 2 * bar - 60, 69, 64);
        song.Fade(strings, t + 4 * bar, 2 * bar, 127, 40);
        t += 6 * bar;
    }
    return song;
}

}  // namespace assetgen::tunes
