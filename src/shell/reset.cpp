// Puts the whole game back to its program-start state (see reset.h).
#include "shell/reset.h"

#include "counter/cockroach.h"
#include "counter/cook.h"
#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/customer_slots.h"
#include "customers/day_data.h"
#include "customers/guest.h"
#include "customers/seating.h"
#include "screens/day.h"
#include "screens/game_over.h"
#include "screens/melon.h"
#include "screens/title.h"
#include "screens/save_file.h"
#include "screens/ending.h"
#include "screens/scroll_text.h"
#include <cstring>
#include "media/data_files.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "shell/random.h"

// Most values come from the records' own initialisers, so LastDay returns to 31 and LoadedSet to
// 999.
void ResetProgramState() {
    // Leaves CurrentScene at 0 (ShopPlay) with every phase flag off, so OnTick runs no handler
    // until a flag is set; both directory strings become empty too.
    G = GameState{};
    // From state 0 the first draw is 2531011 >> 16 = 38.
    RandomState = 0;
    ResetDataFiles();
    FreePictureSlots();
    DeleteSurfaces();
    // Drops the kept layers unwritten; still marked as owed, they would be copied into the next
    // surfaces at a later scene switch.
    ForgetTextLayers();
    for (CustomerSlotRecord& c : CustomerSlot) c = CustomerSlotRecord{};
    seatCount = 0;
    arrivals = 0;
    DayClock = 0;
    std::memset(EntryPath, 0, sizeof EntryPath);
    std::memset(ExitPath, 0, sizeof ExitPath);
    for (TableCellRecord& t : TableCell) t = TableCellRecord{};
    for (BalloonCellRecord& b : BalloonCell) b = BalloonCellRecord{};
    for (int32_t& c : TableColumns) c = -9;
    DayOverPending = 0;
    DayData = DayDataRecord{};
    SpecialGuest = SpecialGuestRecord{};
    PlayerState = PlayerStateRecord{};
    ShelfItemAvailable = 0;
    for (int32_t& k : KitchenSlot) k = 0;
    Cook = CookRecord{};
    CallBalloon = CallBalloonRecord{};
    WallOrnamentCounter = 0;
    ThrownDish = ThrownDishRecord{};
    ThrowPower = 0;
    for (BombSlotRecord& b : BombSlot) b = BombSlotRecord{};
    Cockroach = CockroachRecord{};
    for (SprayCloudRecord& s : SprayCloud) s = SprayCloudRecord{};
    SprayFrameCounter = 0;
    DayScreens = DayScreensRecord{};
    AttractSprite = AttractSpriteRecord{};
    // StoryTick reads the text and clears the layers only when it finds 0 here.
    StoryCounter = 0;
    SavedGame = SavedGameRecord{};
    EndingCounter = 0;
    ExplosionCounter = 0;
    GameOverCounter = 0;
    MelonTitleCounter = 0;
    MelonClock = 0;
    for (int32_t& prize : MelonPrizes) prize = 0;
    MelonResult = 999;
    Splitter = SplitterRecord{};
    MelonOnlooker = 0;
    // ForgetTextLayers has marked the window's content as unknown, so the next text frame redraws
    // every row over this black.
    plat::Fill(plat::Window(), 0, 0, plat::kClientWidth, plat::kClientHeight, 0);
}
