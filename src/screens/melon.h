// The watermelon-splitting bonus game: a title card, then a blindfolded splitter walks up the
// beach towards three melons, steered with Left and Right against a random drift, swings, and the
// melon under the stick shows its prize. Played on the days whose special guest has come and
// gone, except the last day; the day then ends as usual, with the bonus line on the tally.
#pragma once

#include <cstdint>

// Ticks the title card has been shown; 0 on entry.
extern int32_t MelonTitleCounter;

// The game's tick counter T: 0 when the game starts, 289 when it ends.
extern int32_t MelonClock;

// The prize codes of the melons from left to right: 0 three unhappy customers forgiven
// ("３ＵＰ"), 1 10000 yen, 2 nothing. Always the three codes in some rotation.
extern int32_t MelonPrizes[3];

// The prize code of the melon hit, or 999 while none is.
extern int32_t MelonResult;

// The top-left corner of the splitter's 32 x 32 sprite; starts at (256, 224). No bounds apply:
// the drift and the keys may walk it anywhere.
struct SplitterRecord {
    int32_t x = 256;
    int32_t y = 224;
};
extern SplitterRecord Splitter;

// The onlooker (0..2 of each group) who shouts when the player steers; drawn anew every 20
// ticks of the walk. It keeps its value from one game to the next until the first new draw.
extern int32_t MelonOnlooker;

// Called by the special guest when it leaves before the last day.
void EnterMelonTitle();

// Called by the title card after 100 ticks, or by any key while it shows.
void StartMelonGame();

// MelonTitlePhase and MelonGamePhase handlers.
void MelonTitleTick();
void MelonGameTick();

// Copies BackgroundSurface to the window in 6 x 6 blocks in random order, every block exactly
// once, all within the one call. StartMelonGame uses it to bring the beach in.
void DissolveIn();
