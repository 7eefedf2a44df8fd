// The two endings: the text of "Ending1.txt" (the target reached) or "Ending2.txt" scrolls over
// the pictures of "Ending.bmp", and the game returns to the title with its opening pictures.
#pragma once

#include <cstdint>

// Ticks of the ending since it started.
extern int32_t EndingCounter;

// Called by the tally when the day after the last one would start (on its own or after a key).
void StartEnding();

// EndingPhase: one step of the scrolling ending (every 100 ms).
void EndingTick();
