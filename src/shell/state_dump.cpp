// Writes every field of the game's records by name (see state_dump.h). Each module's fields are
// listed here as their records grow.
#include "shell/state_dump.h"

#include <sstream>

#include "counter/cook.h"
#include "counter/player.h"
#include "customers/customer_slots.h"
#include "media/data_files.h"
#include "media/pictures.h"
#include "shell/game_state.h"
#include "shell/random.h"

namespace {

class Writer {
public:
    void Field(const std::string& name, long long value) { out_ << name << " = " << value << '\n'; }
    void Text(const std::string& name, const std::string& value) { out_ << name << " = " << value << '\n'; }
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

std::string Indexed(const char* record, int i, const char* field) {
    return std::string(record) + "[" + std::to_string(i) + "]" + (field[0] ? "." : "") + field;
}

}  // namespace

std::string DumpState() {
    Writer w;
    w.Field("CurrentScene", G.CurrentScene);
    std::string flags;
    for (int32_t f : G.PhaseFlags) flags += f == 1 ? '1' : '0';
    w.Text("PhaseFlags", flags);
    w.Field("SlowTick", G.SlowTick);
    w.Field("InputEnabled", G.InputEnabled);
    w.Field("SpaceHeld", G.SpaceHeld);
    w.Field("LeftHeld", G.LeftHeld);
    w.Field("UpHeld", G.UpHeld);
    w.Field("RightHeld", G.RightHeld);
    w.Field("DownHeld", G.DownHeld);
    w.Field("TitleCursor", G.TitleCursor);
    w.Field("MenuCursor", G.MenuCursor);
    w.Field("TitleTimer", G.TitleTimer);
    w.Field("CurrentDay", G.CurrentDay);
    w.Field("LastDay", G.LastDay);
    w.Field("CockroachOdds", G.CockroachOdds);
    w.Text("DataDirectory", G.DataDirectory);
    w.Field("FirstPaint", G.FirstPaint);
    w.Field("LoadedSet", G.LoadedSet);
    w.Field("CurrentSlot", G.CurrentSlot);
    for (int i = 0; i < 2; ++i) {
        w.Field(Indexed("PictureSlot", i, "width"), PictureSlots[i].width);
        w.Field(Indexed("PictureSlot", i, "height"), PictureSlots[i].height);
        w.Field(Indexed("PictureSlot", i, "hasPalette"), PictureSlots[i].hasPalette ? 1 : 0);
    }
    w.Field("NumberedMode", NumberedMode);
    w.Field("NamesPrepared", NamesPrepared);
    w.Text("ResolvedFileName", ResolvedFileName);
    w.Field("Score", G.Score);
    w.Field("DayTakings", G.DayTakings);
    w.Field("UnhappyCount", G.UnhappyCount);
    w.Field("UnhappyLimit", G.UnhappyLimit);
    w.Field("DailyTarget", G.DailyTarget);
    w.Field("TallyScore", G.TallyScore);
    w.Field("BonusKind", G.BonusKind);
    w.Field("BonusAmount", G.BonusAmount);
    w.Field("PendingDishes", G.PendingDishes);
    w.Field("ticksSinceArrival", G.ticksSinceArrival);
    w.Field("seatCount", seatCount);
    w.Field("arrivals", arrivals);
    w.Field("DayClock", DayClock);
    for (int i = 0; i < CustomerSlots; ++i) {
        const CustomerSlotRecord& c = CustomerSlot[i];
        w.Field(Indexed("CustomerSlot", i, "state"), c.state);
        w.Field(Indexed("CustomerSlot", i, "clock"), c.clock);
        w.Field(Indexed("CustomerSlot", i, "x"), c.x);
        w.Field(Indexed("CustomerSlot", i, "y"), c.y);
        w.Field(Indexed("CustomerSlot", i, "type"), c.type);
        w.Field(Indexed("CustomerSlot", i, "tolerance"), c.tolerance);
        w.Field(Indexed("CustomerSlot", i, "walkoutChance"), c.walkoutChance);
        w.Field(Indexed("CustomerSlot", i, "patience"), c.patience);
        w.Field(Indexed("CustomerSlot", i, "jealousy"), c.jealousy);
        w.Field(Indexed("CustomerSlot", i, "order"), c.order);
        w.Field(Indexed("CustomerSlot", i, "seatedAt"), c.seatedAt);
        w.Field(Indexed("CustomerSlot", i, "payment"), c.payment);
        w.Field(Indexed("CustomerSlot", i, "hurried"), c.hurried);
    }
    const PlayerStateRecord& p = PlayerState;
    w.Field("PlayerState.x", p.x);
    w.Field("PlayerState.y", p.y);
    w.Field("PlayerState.facingX", p.facingX);
    w.Field("PlayerState.facingY", p.facingY);
    w.Field("PlayerState.turning", p.turning);
    w.Field("PlayerState.turnRow", p.turnRow);
    w.Field("PlayerState.turnStep", p.turnStep);
    w.Field("PlayerState.walkCounter", p.walkCounter);
    w.Field("PlayerState.carrying", p.carrying);
    w.Field("PlayerState.dishType", p.dishType);
    w.Field("PlayerState.pickingUp", p.pickingUp);
    w.Field("PlayerState.pickUpStep", p.pickUpStep);
    w.Field("PlayerState.addingTopping", p.addingTopping);
    w.Field("PlayerState.toppingStep", p.toppingStep);
    w.Field("PlayerState.toppingVariant", p.toppingVariant);
    w.Field("PlayerState.throwing", p.throwing);
    w.Field("PlayerState.ThrowFrame", p.ThrowFrame);
    w.Field("PlayerState.spraying", p.spraying);
    w.Field("PlayerState.sprayStep", p.sprayStep);
    w.Field("PlayerState.extraCell", p.extraCell);
    w.Field("PlayerState.forceRedraw", p.forceRedraw);
    for (int k = 0; k < 4; ++k) w.Field(Indexed("KitchenSlot", k, ""), KitchenSlot[k]);
    w.Field("RandomState", RandomState);
    return w.str();
}
