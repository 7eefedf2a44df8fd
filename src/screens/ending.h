// The two endings.
#pragma once

// Called by the tally when the day after the last one would start.
void StartEnding();

// EndingPhase: one tick of the scrolling ending.
void EndingTick();
