// Puts the whole game back to its program-start state (see reset.h).
#include "shell/reset.h"

#include "counter/cook.h"
#include "counter/player.h"
#include "customers/customer_slots.h"
#include "media/data_files.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "shell/random.h"

void ResetProgramState() {
    G = GameState{};
    RandomState = 0;
    ResetDataFiles();
    FreePictureSlots();
    DeleteSurfaces();
    for (CustomerSlotRecord& c : CustomerSlot) c = CustomerSlotRecord{};
    seatCount = 0;
    arrivals = 0;
    DayClock = 0;
    PlayerState = PlayerStateRecord{};
    for (int32_t& k : KitchenSlot) k = 0;
    plat::Fill(plat::Window(), 0, 0, plat::kClientWidth, plat::kClientHeight, 0);
}
