// A day from its card to its tally: the day start, the two shutters and the tally.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct OpenShutterRecord {
    int32_t tick = 0, steps = 0;
    int32_t S = 0;  // the left part's source column
    int32_t W = 0;  // the width of both moving parts
    int32_t P = 0;  // the right part's source column
    int32_t R = 0;  // the right part's destination column
};
struct CloseShutterRecord {
    int32_t tick = 0, steps = 0;
    int32_t W = 0;  // the strip width
    int32_t Q = 0;  // the left strip's source column
    int32_t R = 0;  // the right strip's destination column
};
struct DayScreensRecord {
    int32_t dayCardTick = 0;
    OpenShutterRecord openShutter;
    CloseShutterRecord closeShutter;
    int32_t tallyTick = 0;
    int32_t chimePending = 0;
};
extern DayScreensRecord DayScreens;

// Tells the text layer what the day card draws at its two heights, which nothing drew before
// the first card (the date, the target line; not the day's own title, which its day file
// holds), so that the desktop renders them while the title stands idle. Called by the title
// when it starts; changes nothing drawn.
void ExpectDayCard();

// Shows the day card for `day` and loads its day file. Called by the story, the tally,
// continue and loading a saved game.
void StartDay(int day);

// Resets all per-day play state and starts the opening shutter. Called by the day card after
// 40 ticks or by a key.
void PrepareShop();

// The money part of PrepareShop: DayTakings 0, TallyScore = Score, no bonus, the shelf item back.
void ResetDayCounters();

// Called by play when the day's last customer has gone: the special guest, or the day's end.
void RequestDayEnd();

// Closes the day: forgives one unhappy customer, draws the tally card, starts the closing shutter.
void EndDay();

// The tally card, into BackgroundSurface.
void DrawTally();

// Phase handlers of the day card, the tally and the two shutters.
void DayIntroTick();
void TallyTick();
void ShutterOpenTick();
void ShutterCloseTick();
