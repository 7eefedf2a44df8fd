// The composing kit the tunes are written with: a song of General MIDI parts, melodies written
// in a small music-macro notation, chord progressions written as chord symbols, and the
// accompaniment figures (pads, comping, arpeggios, bass lines, drum grooves) laid over them.
// A melody can also be spun from a progression (`Improvise`) for the long tunes' solo
// choruses; its draws come from a seeded generator, so every run writes the same notes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "midi.h"

namespace assetgen::score {

constexpr int kBeat = 480;  // ticks per quarter note
constexpr int kDrums = 9;   // the General MIDI percussion channel ("channel 10")

// General MIDI programs, 0-based, by their usual names.
namespace gm {
constexpr int Piano = 0, BrightPiano = 1, EPiano = 4, Celesta = 8, Glockenspiel = 9, MusicBox = 10, Vibraphone = 11,
              Marimba = 12, Xylophone = 13, TubularBells = 14, Organ = 16, Accordion = 21, NylonGuitar = 24,
              SteelGuitar = 25, CleanGuitar = 27, AcousticBass = 32, FingerBass = 33, PickBass = 34, FretlessBass = 35,
              SlapBass = 36, Violin = 40, Cello = 42, Contrabass = 43, Tremolo = 44, Pizzicato = 45, Harp = 46,
              Timpani = 47, Strings = 48, SlowStrings = 49, SynthStrings = 50, Choir = 52, Oohs = 53, OrchestraHit = 55,
              Trumpet = 56, Trombone = 57, Tuba = 58, MutedTrumpet = 59, Horn = 60, Brass = 61, AltoSax = 65,
              TenorSax = 66, Oboe = 68, EnglishHorn = 69, Bassoon = 70, Clarinet = 71, Piccolo = 72, Flute = 73,
              Recorder = 74, PanFlute = 75, Shakuhachi = 77, Whistle = 78, Ocarina = 79, Banjo = 105, Shamisen = 106,
              Koto = 107, Kalimba = 108, TinkleBell = 112, Agogo = 113, SteelDrums = 114, Woodblock = 115, Taiko = 116,
              MelodicTom = 117;
}  // namespace gm

// General MIDI percussion keys.
namespace drum {
constexpr int Kick = 36, SideStick = 37, Snare = 38, Clap = 39, LowTom = 41, ClosedHat = 42, MidTom = 45, PedalHat = 44,
              OpenHat = 46, HighTom = 50, Crash = 49, Ride = 51, China = 52, RideBell = 53, Tambourine = 54,
              Splash = 55, Cowbell = 56, HighBongo = 60, LowBongo = 61, HighConga = 63, LowConga = 64, Timbale = 65,
              HighAgogo = 67, LowAgogo = 68, Cabasa = 69, Maracas = 70, ShortWhistle = 71, Claves = 75, HighWood = 76,
              LowWood = 77, MuteTriangle = 80, Triangle = 81, Shaker = 82, Chimes = 84;
}  // namespace drum

// One instrument of a song: its own track and channel.
struct Part {
    std::string name;
    int channel;
    int program;
    int volume = 100;  // controller 7
    int pan = 64;      // controller 10
    int reverb = 40;   // controller 91
    int chorus = 0;    // controller 93
};

// A chord: root pitch class (0 = C), the intervals above it, and the bass pitch class.
struct Chord {
    int root = 0;
    std::vector<int> intervals;  // empty: no chord (the accompaniment rests)
    int bass = 0;
};

// A chord with its place in a progression, in ticks from the start of the progression.
struct ChordSpan {
    int start;
    int length;
    Chord chord;
};

// Parses a progression: bars separated by '|', the chords of one bar separated by blanks and
// sharing the bar equally unless a chord names its beats ("C:3 G7:1"). Chord symbols: a root
// A..G with '#' or 'b', then "", "m", "7", "maj7", "m7", "6", "m6", "9", "m9", "add9", "sus2",
// "sus4", "7sus4", "dim", "dim7", "aug", "m7b5", "maj9", optionally "/E" for the bass; "%" repeats the
// previous bar; "N" is no chord. Throws std::runtime_error on a symbol it does not know.
std::vector<ChordSpan> Progression(std::string_view text, int beatsPerBar = 4);
int ProgressionLength(const std::vector<ChordSpan>& chords);

class Song {
public:
    Song(std::string title, double bpm, int beatsPerBar = 4);

    int AddPart(const Part& part);  // returns the part's number
    void Tempo(int tick, double bpm);
    void Expression(int part, int tick, int value);  // controller 11 (for swells and fades)
    void Note(int part, int tick, int length, int key, int velocity);
    void Marker(int tick, const std::string& text);

    // A fade of the expression controller from `from` to `to` over [tick, tick + length).
    void Fade(int part, int tick, int length, int from, int to);

    // Moves the whole song's loudness by `db` (0 or less): every part's volume (controller 7)
    // is scaled so that, on a General MIDI synthesiser's square-law volume curve, the song
    // comes out that many decibels quieter. Used to level the tunes against one another.
    void Level(double db) { levelDb_ = db; }

    int bar() const { return beatsPerBar_ * kBeat; }

    void Write(const std::string& path) const;

private:
    int beatsPerBar_;
    double levelDb_ = 0;
    midi::Track conductor_;
    std::vector<Part> parts_;
    std::vector<midi::Track> tracks_;
};

// Plays a melody written in the music-macro notation on `part` from `tick`; returns the tick
// after its last note or rest. Notation: notes c d e f g a b with '+' or '#' (sharp) or '-'
// (flat), then an optional length (1 whole, 2, 4, 8, 16, 32; 3, 6, 12, 24 for triplets) and
// dots, and '^length' ties; 'r' a rest; "o4" sets the octave (o4 c is middle C), '>' and '<'
// step it; "l8" sets the default length; "v90" the velocity; "q7" the gate in eighths of the
// length (q8 legato); "(ceg)4" a chord; "[...]3" a repeat; blanks and '|' are only for reading.
// `transpose` moves every note by that many semitones; `velocity` is where the velocity starts.
// Notes on a bar's first beat are leaned on a little, notes between beats played a little
// softer. Throws std::runtime_error on a malformed melody.
int Phrase(Song& song, int part, int tick, std::string_view mml, int transpose = 0, int velocity = 90);

// The accompaniment figures. Each plays the progression `chords` from `tick`, moved by
// `transpose` semitones; `centre` is the key the voicings gather around (close position,
// each chord tone in the octave nearest to it, so the voices move smoothly from chord to chord).
void Pad(Song& song, int part, int tick, const std::vector<ChordSpan>& chords, int transpose, int centre, int velocity);

// Chord hits on a one-bar rhythm of 16th steps ('x' accented hit, 'o' hit, '-' holds the last
// hit, '.' silence); a pattern of 12 steps is read as eighth-note triplets.
void Comp(Song& song, int part, int tick, const std::vector<ChordSpan>& chords, int transpose, int centre, int velocity,
          std::string_view pattern);

// Broken chords: `order` lists chord-tone numbers (0 the lowest tone of the voicing, counting
// up through further octaves), one per step of `stepTicks`, repeated through each chord.
void Arpeggio(Song& song, int part, int tick, const std::vector<ChordSpan>& chords, int transpose, int centre,
              int velocity, const std::vector<int>& order, int stepTicks, int gateTicks);

// A bass line on a one-bar pattern ('R' root or the written bass, '5' fifth, '3' third,
// '7' seventh, '8' root an octave up, 'A' a chromatic step into the next chord's root, '-' holds,
// '.' rest); 8 steps are eighths, 16 sixteenths, 12 eighth triplets. `low` is the lowest key
// the root may take.
void Bass(Song& song, int part, int tick, const std::vector<ChordSpan>& chords, int transpose, int low, int velocity,
          std::string_view pattern);

// One instrument line of a drum groove: a key and its one-bar pattern ('x' accent, 'o' normal,
// 'g' ghost, '.' rest; 16 steps, or 12 for a triplet feel).
struct DrumLine {
    int key;
    std::string pattern;
};
// Plays the groove on `part` for `bars` bars from `tick`: on the drum kit, or on a pitched part
// such as the taiko, whose line keys are then its notes. `level` percent scales the velocities.
void Groove(Song& song, int part, int tick, int bars, const std::vector<DrumLine>& groove, int level = 100);

// A melody spun over the progression: chord tones on the strong steps, steps of the scale
// between, phrases of `rhythms` (one-bar patterns like Comp's: 'x' a note, '-' holds, '.' rests)
// chosen per bar, kept between `low` and `high`; each four-bar phrase rises and falls and closes
// on a long root or third.
// `scale` lists the pitch classes of the key before transposition. Deterministic per `seed`.
void Improvise(Song& song, int part, int tick, const std::vector<ChordSpan>& chords, int transpose,
               const std::vector<int>& scale, int low, int high, int velocity, const std::vector<std::string>& rhythms,
               uint32_t seed);

}  // namespace assetgen::score
