// The scene machine (see scene.h). OnTick is the view's timer handler; SetScene is the only code
// that arms the timer.
#include "shell/scene.h"

#include "counter/cockroach.h"
#include "counter/cook.h"
#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/arrival.h"
#include "customers/guest.h"
#include "media/pictures.h"
#include "media/sound.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "screens/ending.h"
#include "screens/game_over.h"
#include "screens/melon.h"
#include "screens/scroll_text.h"
#include "screens/title.h"
#include "shell/game_state.h"

namespace {

constexpr int TickTimer = 1;

void ArmTimer(int periodMs) {
    plat::KillTimer(TickTimer);
    plat::SetTimer(TickTimer, periodMs);
}

void TurnOn(int phase) { PhaseFlag(phase) = 1; }

void Enter(int scene) {
    G.CurrentScene = scene;
    plat::ReportScene(scene);
}

}  // namespace

void SetScene(int n) {
    ArmTimer(G.SlowTick != 0 ? 50 : 1);
    switch (n) {
    case ShopPlay:
        PlayMusic(2, "P");  // the index is not used by "P"
        for (int phase : {6, 7, 8, 9, 10, 11, 19, 24}) TurnOn(phase);
        Enter(ShopPlay);
        break;
    case TitleMenu:
        TurnOn(TitlePhase);
        Enter(TitleMenu);
        break;
    case StoryScreen:
        PlayMusic(4, "O");
        PlayMusic(4, "P");
        TurnOn(StoryPhase);
        ArmTimer(100);
        Enter(StoryScreen);
        break;
    case DayIntro:
    case DayTally:
    case GameOver:
    case ShutterOpen:
    case ShutterClose:
    case Explosion:
    case MelonTitle: {
        PlayMusic(0, "S");
        static constexpr int kFlag[] = {0, 0, 0, DayIntroPhase, TallyPhase, GameOverPhase, ShutterOpenPhase,
                                        ShutterClosePhase, ExplosionPhase, 0, MelonTitlePhase};
        TurnOn(kFlag[n]);
        Enter(n);
        break;
    }
    case MelonGame:
        PlayMusic(1, "O");
        PlayMusic(1, "P");
        TurnOn(MelonGamePhase);
        Enter(MelonGame);
        break;
    case PauseMenu:
        Enter(PauseMenu);
        break;
    case EndingScreen:
        PlayMusic(0, "S");
        TurnOn(EndingPhase);
        ArmTimer(100);
        Enter(EndingScreen);
        break;
    default:
        break;  // not a scene: the timer is re-armed and nothing else changes
    }
}

void ClearPhaseFlags() {
    for (int32_t& flag : G.PhaseFlags) flag = 0;
    WriteBackSurfaces();
}

void WriteBackSurfaces() {
    WriteBackComposeSurface();
    WriteBackTextLayers();
}

WriteBackAtSceneSwitch::WriteBackAtSceneSwitch() : scene_(G.CurrentScene) {}

WriteBackAtSceneSwitch::~WriteBackAtSceneSwitch() {
    if (G.CurrentScene != scene_) WriteBackSurfaces();
}

void GoToTitle(int first) {
    SetBusyCursor(true);
    G.InputEnabled = 0;
    ClearPhaseFlags();
    LoadSheet(BlackSheet, 3);
    LoadSheet(WhiteSheet, 0);
    G.TitleTimer = first == 1 ? 0 : 60;
    SetScene(TitleMenu);
    SetBusyCursor(false);
    G.InputEnabled = 1;
}

// The phases in the order OnTick tests them. A phase with two handlers tests its flag once and
// runs both. The table is data so that the tests can watch the order by swapping handlers.
PhaseEntry PhaseTable[PhaseCount] = {
    {PlayerPhase, PlayerTick, nullptr},
    {PowerBarPhase, PowerBarTick, nullptr},
    {CustomerPhase, CustomersTick, GuestTick},  // tested before phase 8 on purpose
    {DishFlightPhase, DishFlightTick, nullptr},
    {BowlSupplyPhase, CookTick, nullptr},
    {CornerAnimationPhase, WallOrnamentTick, nullptr},
    {TitlePhase, TitleTick, nullptr},
    {StoryPhase, StoryTick, nullptr},
    {DayIntroPhase, DayIntroTick, nullptr},
    {TallyPhase, TallyTick, nullptr},
    {GameOverPhase, GameOverTick, nullptr},
    {ShutterOpenPhase, ShutterOpenTick, nullptr},
    {ShutterClosePhase, ShutterCloseTick, nullptr},
    {BombFusePhase, BombTick, nullptr},
    {ExplosionPhase, ExplosionTick, nullptr},
    {MelonGamePhase, MelonGameTick, nullptr},
    {MelonTitlePhase, MelonTitleTick, nullptr},
    {EndingPhase, EndingTick, nullptr},
    {CockroachPhase, SprayTick, CockroachTick},
};

void OnTick() {
    WriteBackAtSceneSwitch writeBack;
    // Each flag is read when it is tested, so a handler that switches scene stops the old
    // scene's later phases and lets a later phase of the new scene run in this same tick.
    for (const PhaseEntry& entry : PhaseTable) {
        if (PhaseFlag(entry.phase) != 1) continue;
        entry.first();
        if (entry.second) entry.second();
    }
}
