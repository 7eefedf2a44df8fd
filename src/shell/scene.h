// The scene machine: one periodic tick, and scenes that are sets of phase flags.
#pragma once

// Switches to scene n: re-arms timer 1 with the scene's period, turns on the scene's phase flags,
// records the scene and gives the music its cue. Every caller clears the old flags first
// (ClearPhaseFlags), except the return from the pause menu, whose scene has none.
void SetScene(int n);

// Turns all nineteen phase flags off. Every scene switch starts here, so the surfaces' deferred
// drawing is finished here too (WriteBackSurfaces), before the next scene draws or loads.
void ClearPhaseFlags();

// Finishes what the surfaces owe: the parts of sprites outside the cells that play rebuilt
// (media/pictures.h) and the text layers of a scrolling story or ending (screens/scroll_text.h).
// Afterwards the four surfaces hold exactly what drawing everything at once would have left.
void WriteBackSurfaces();

// Put at the top of each handler of the view (a tick, an input message, a paint): when the scene
// has changed by the time the handler returns, the surfaces are written back, since a scene
// switch is when a test or a digest looks at them whole. Some play still draws after the switch
// in the same handler (the customers after the one that ended the game, the shop repainted on
// leaving the pause menu).
class WriteBackAtSceneSwitch {
public:
    WriteBackAtSceneSwitch();
    ~WriteBackAtSceneSwitch();
    WriteBackAtSceneSwitch(const WriteBackAtSceneSwitch&) = delete;
    WriteBackAtSceneSwitch& operator=(const WriteBackAtSceneSwitch&) = delete;

private:
    int scene_;
};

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
