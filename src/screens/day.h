// A day from its card to its tally: day start, shutters, tally.
#pragma once

// Shows the day card for `day` and loads its day file. Called by the story, the tally,
// continue and loading a saved game.
void StartDay(int day);

// Resets all per-day play state and starts the opening shutter. Called by the day card.
void PrepareShop();

// Called by play when the day's last customer has gone.
void RequestDayEnd();

// Closes the day: forgives one unhappy customer, draws the tally card, starts the closing shutter.
void EndDay();

// Phase handlers of the day card, the tally and the two shutters.
void DayIntroTick();
void TallyTick();
void ShutterOpenTick();
void ShutterCloseTick();
