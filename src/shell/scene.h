// The scene machine: one periodic tick, and scenes that are sets of phase flags.
#pragma once

// Switches to scene n: re-arms timer 1 with the scene's period, turns on the scene's phase flags,
// records the scene and gives the music its cue. Every caller clears the old flags first
// (ClearPhaseFlags), except the return from the pause menu, whose scene has none.
void SetScene(int n);

// Turns all nineteen phase flags off and touches nothing else.
void ClearPhaseFlags();

// The one way to the title: first = 1 at program start and after the ending (opening pictures
// shown), 0 after the pause menu's exit item and after the continue countdown (menu at once).
void GoToTitle(int first);

// The timer handler: runs the handler of every phase whose flag is exactly 1, in the fixed order
// 6, 7, 9, 8, 10, 11, 12, ..., 24, reading each flag at the moment it is tested.
void OnTick();

// One row of the dispatch order: the phase and its handler or two handlers.
struct PhaseEntry {
    int phase;
    void (*first)();
    void (*second)();
};
extern PhaseEntry PhaseTable[19];
