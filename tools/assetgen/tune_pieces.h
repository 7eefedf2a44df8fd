// The eight tunes of the game, each composed in its own file, and the themes they share: the
// main theme of the title tune comes back, slowly, in the ending, and so do the story's theme
// and the shop's.
#pragma once

#include <string_view>
#include <vector>

#include "tune_score.h"

namespace assetgen::tunes {

score::Song TitleTune();      // "Kelpo1.mid": the title menu
score::Song MelonGameTune();  // "Kelpo2.mid": the watermelon bonus game (plays once through its 15 s)
score::Song ShopTune();       // "Kelpo3.mid": a day of play (started once per day, never restarted)
score::Song GuestTune();      // "Kelpo4.mid": the special guest arrives
score::Song StoryTune();      // "Kelpo5.mid": the scrolling story (6 min 12 s)
score::Song GameOverTune();   // "Kelpo6.mid": game over
score::Song MelonFanfare();   // "Kelpo7.mid": the bonus game's title card
score::Song EndingTune();     // "Kelpo8.mid": the ending (about 9 min 30 s of scrolling)

// The main theme, in C: its first and second eight bars with their chords.
inline constexpr std::string_view kMainA =
    "o4 l8 g a > c4 c d c < a | g4 e g a2 | > c d e4 d c d e | d2. r4 |"
    " e g a4 g e d c | d4 e d c4 < a4 | g a > c d e d c d | c2. r4";
inline constexpr std::string_view kMainAChords = "C | Am | F G | G | C Em | F Dm | F G | C";
inline constexpr std::string_view kMainB =
    "o4 l8 a4. g a4 > c4 | < g2 e4 d4 | f4. e f4 a4 | g2. r4 |"
    " > c4. < b > c4 e4 | d2 c4 < a4 | g a > c d e4 d4 | d2. r4";
inline constexpr std::string_view kMainBChords = "F | C/E | Dm7 | G | Am | F | Dm7 G | G7";

// The story's theme, in F, and its answer.
inline constexpr std::string_view kStoryS =
    "o4 l8 a4. g f4 g4 | a4 > c4 d2 | f4. d c4 < a4 | g2. r4 |"
    " a4. g f4 g4 | a4 > c4 e2 | d4. c < a4 g4 | f2. r4";
inline constexpr std::string_view kStorySChords = "F | Dm | Bb F/A | C | F | Am | Bb C | F";
inline constexpr std::string_view kStoryT =
    "o5 l8 d2 c4 d4 | c2 < a2 | b-4. a g4 f4 | a4 g4 e2 |"
    " > d2 c4 d4 | e2 c2 | f4. e d4 c4 | c2. r4";
inline constexpr std::string_view kStoryTChords = "Bb | F/A | Gm | C | Bb | Am | Dm C | C7sus4";

// The shop's own tune, in C: the bouncing first strain.
inline constexpr std::string_view kShopA =
    "o5 l8 e g e d c4 d e | a g e g a4 r4 | a > c < a g f g a4 | g e d e g2 |"
    " e g e d c4 d e | a > c d c < a4 g4 | a g e d c d e g | c4 r c c4 r4";
inline constexpr std::string_view kShopAChords = "C | Am | F | G | C | Am | F G | C";
inline constexpr std::string_view kShopB =
    "o5 l8 a a g a > c4 < a4 | g g e g a4 g4 | e e d e g4 e4 | a2 r4 e g |"
    " a a g a > c4 d4 | e4 d c d4 < b4 | > c < b a g e d e g | d2 r2";
inline constexpr std::string_view kShopBChords = "F | G | Em | Am | F | G | Am Em | G7";

// Pitch classes of the major scale and of the major pentatonic, for the spun melodies.
inline const std::vector<int> kMajor{0, 2, 4, 5, 7, 9, 11};
inline const std::vector<int> kPentatonic{0, 2, 4, 7, 9};

// The festival beat of the title and the shop (kit), and its taiko line (on a taiko part).
inline const std::vector<score::DrumLine> kFestivalKit{
    {score::drum::Kick, "x.......x.x....."},       {score::drum::Snare, "....x.......x..."},
    {score::drum::ClosedHat, "o.g.o.g.o.g.o.g."},  {score::drum::HighWood, "..o...o...o..oo."},
    {score::drum::Tambourine, "....g.......g..."},
};
inline const std::vector<score::DrumLine> kFestivalTaiko{{48, "x.....o.x...o.o."}, {43, "........x......."}};
// A bar of drum fill that leads into the next section.
inline const std::vector<score::DrumLine> kFill{
    {score::drum::Kick, "x.......x......."},    {score::drum::Snare, "....o.o.o.oox.xx"},
    {score::drum::HighTom, "........x.x....."}, {score::drum::MidTom, "..........x.x..."},
    {score::drum::LowTom, "............x.x."},
};

// Plays `groove` for `bars` bars with a crash on the first beat; the last bar is the fill
// when `fill` is set.
inline void Drums(score::Song& song, int part, int tick, int bars, const std::vector<score::DrumLine>& groove,
                  bool fill, int level = 100) {
    song.Note(part, tick, score::kBeat, score::drum::Crash, level);
    score::Groove(song, part, tick, fill ? bars - 1 : bars, groove, level);
    if (fill) score::Groove(song, part, tick + (bars - 1) * song.bar(), 1, kFill, level);
}

}  // namespace assetgen::tunes
