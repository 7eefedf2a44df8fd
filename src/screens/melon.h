// The watermelon-splitting bonus game.
#pragma once

// Called by the special guest when it leaves before the last day.
void EnterMelonTitle();

// Called by the title card after 100 ticks, or by any key while it shows.
void StartMelonGame();

// MelonTitlePhase and MelonGamePhase handlers.
void MelonTitleTick();
void MelonGameTick();
