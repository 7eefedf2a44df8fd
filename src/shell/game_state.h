// GameState: the one program-wide record of the scene machine and of play. Every subsystem keeps
// the fields it owns here when they are bare game-wide values; records of single actors live in
// their own modules. All fields are 32-bit signed integers, zero at program start unless the
// initialiser says otherwise.
#pragma once

#include <cstdint>
#include <string>

// Scene numbers, as SetScene takes them.
enum Scene : int32_t {
    ShopPlay = 0,
    TitleMenu = 1,
    StoryScreen = 2,
    DayIntro = 3,
    DayTally = 4,
    GameOver = 5,
    ShutterOpen = 6,
    ShutterClose = 7,
    Explosion = 8,
    MelonGame = 9,
    MelonTitle = 10,
    PauseMenu = 11,
    EndingScreen = 12,
};

// Phase numbers 6..24; PhaseFlags is indexed by phase - FirstPhase.
enum Phase : int32_t {
    PlayerPhase = 6,
    PowerBarPhase = 7,
    DishFlightPhase = 8,
    CustomerPhase = 9,
    BowlSupplyPhase = 10,
    CornerAnimationPhase = 11,
    TitlePhase = 12,
    StoryPhase = 13,
    DayIntroPhase = 14,
    TallyPhase = 15,
    GameOverPhase = 16,
    ShutterOpenPhase = 17,
    ShutterClosePhase = 18,
    BombFusePhase = 19,
    ExplosionPhase = 20,
    MelonGamePhase = 21,
    MelonTitlePhase = 22,
    EndingPhase = 23,
    CockroachPhase = 24,
};
constexpr int FirstPhase = 6;
constexpr int PhaseCount = 19;

struct GameState {
    // Scene machine and input routing.
    int32_t CurrentScene = 0;
    int32_t PhaseFlags[PhaseCount] = {};
    int32_t SlowTick = 0;
    int32_t InputEnabled = 1;
    int32_t SpaceHeld = 0, LeftHeld = 0, UpHeld = 0, RightHeld = 0, DownHeld = 0;
    int32_t TitleCursor = 0;
    int32_t MenuCursor = 0;
    int32_t TitleTimer = 0;
    int32_t CurrentDay = 0;
    int32_t LastDay = 31;
    int32_t CockroachOdds = 0;

    // Start-up and the view. DataDirectory is the working directory with a '/' at the end.
    std::string DataDirectory;
    // Where "SaveData.txt" is read and written, with a '/' at the end; empty: the working
    // directory. Set by main() before the view is constructed when the data directory is not
    // writable.
    std::string SaveDirectory;
    int32_t FirstPaint = 0;

    // Pictures: the set loaded into the picture slots, and the slot realised last.
    int32_t LoadedSet = 999;
    int32_t CurrentSlot = 0;

    // Money, strikes and the day's counters.
    int32_t Score = 0;
    int32_t DayTakings = 0;
    int32_t UnhappyCount = 0;
    int32_t UnhappyLimit = 0;
    int32_t DailyTarget = 200000;
    int32_t TallyScore = 0;
    int32_t BonusKind = 0;
    int32_t BonusAmount = 0;
    int32_t PendingDishes = 0;
    int32_t ticksSinceArrival = 0;
};

extern GameState G;

inline int32_t& PhaseFlag(int phase) { return G.PhaseFlags[phase - FirstPhase]; }
