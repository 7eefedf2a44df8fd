// Writes every field of the game's records by name (see state_dump.h). Each module's fields are
// listed here as their records grow.
#include "shell/state_dump.h"

#include <cstring>
#include <sstream>

#include "counter/cockroach.h"
#include "counter/cook.h"
#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/customer_slots.h"
#include "customers/day_data.h"
#include "customers/guest.h"
#include "customers/seating.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "screens/game_over.h"
#include "screens/melon.h"
#include "screens/title.h"
#include "screens/save_file.h"
#include "screens/ending.h"
#include "media/data_files.h"
#include "media/pictures.h"
#include "shell/game_state.h"
#include "shell/random.h"

namespace {

// Turns the game's state into plain text, one line per value, in an order fixed by the statements
// below. DumpState reads the global records and counters directly and passes each value to a
// Writer, which appends it to a single string stream; Indexed builds the names of array elements.
// The game's records are only read, and the whole text is returned at the end. Loop bounds do not
// depend on the state of play, so unused array entries are listed as well and the same names come
// out in every dump.
class Writer {
public:
    // The parameter is long long so that integer fields of different widths share one function.
    // The conversion also makes a character-sized field print as a number, where streaming it
    // directly would print a character.
    void Field(const std::string& name, long long value) { out_ << name << " = " << value << '\n'; }
    // The value is written as it is, without quotes or escaping. An empty string leaves nothing
    // after the equals sign, and a newline inside the value would start a new line of the dump.
    void Text(const std::string& name, const std::string& value) { out_ << name << " = " << value << '\n'; }
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

// Builds the name of an array element, with or without a field. With "CustomerSlot", 3 and "state"
// it gives CustomerSlot[3].state; with "EntryPath", 3 and "" it gives EntryPath[3], since the dot
// is added only when the field has a first character. Pass "" for an array of plain values, not a
// null pointer, because field[0] is read.
std::string Indexed(const char* record, int i, const char* field) {
    // Converting the record name to std::string first makes each + a concatenation; two bare
    // character pointers could not be added.
    return std::string(record) + "[" + std::to_string(i) + "]" + (field[0] ? "." : "") + field;
}

}  // namespace

// Collects the whole dump in one Writer and returns it as a string. A new field needs a line here
// to appear, and inserting or moving a line shifts the order for anything that compares dumps line
// by line.
std::string DumpState() {
    Writer w;
    w.Field("CurrentScene", G.CurrentScene);
    std::string flags;
    // The flags become one string with a character per flag, in array order. Only a flag of
    // exactly 1 shows as 1, the same test OnTick uses to run a phase; a flag holding 2 would show
    // as 0.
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
    // RepaintScene draws the title menu only while this is from 60 to 499.
    w.Field("TitleTimer", G.TitleTimer);
    w.Field("CurrentDay", G.CurrentDay);
    w.Field("LastDay", G.LastDay);
    w.Field("CockroachOdds", G.CockroachOdds);
    // ConstructView derives this from the working directory, so runs started in different
    // directories differ on this line even when play is identical.
    w.Text("DataDirectory", G.DataDirectory);
    w.Text("SaveDirectory", G.SaveDirectory);
    // This stays 1 from ConstructView until the first PaintView has built the surfaces, gone to
    // the title and opened the effects.
    w.Field("FirstPaint", G.FirstPaint);
    w.Field("LoadedSet", G.LoadedSet);
    w.Field("CurrentSlot", G.CurrentSlot);
    // Only the size of each picture and whether it has a palette are listed, not its pixels.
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
        w.Field(Indexed("CustomerSlot", i, "delighted"), c.delighted);
    }
    // A second pass over the same slots, so all the customer records come before the paths and
    // cells belonging to the slots.
    for (int i = 0; i < CustomerSlots; ++i) {
        // The paths are held in code page 932 and converted, so they appear in the dump as UTF-8.
        w.Text(Indexed("EntryPath", i, ""), plat::Cp932ToUtf8(EntryPath[i]));
        w.Text(Indexed("ExitPath", i, ""), plat::Cp932ToUtf8(ExitPath[i]));
        w.Field(Indexed("TableCell", i, "column"), TableCell[i].column);
        w.Field(Indexed("TableCell", i, "row"), TableCell[i].row);
        w.Field(Indexed("BalloonCell", i, "column"), BalloonCell[i].column);
        w.Field(Indexed("BalloonCell", i, "row"), BalloonCell[i].row);
        w.Field(Indexed("BalloonCell", i, "side"), BalloonCell[i].side);
    }
    for (int i = 0; i < 6; ++i) w.Field(Indexed("TableColumns", i, ""), TableColumns[i]);
    w.Field("DayOverPending", DayOverPending);

    w.Field("DayData.layout", DayData.layout);
    w.Field("DayData.customerCount", DayData.customerCount);
    // All 50 entries are written whatever customerCount says, so entries past the count appear
    // too.
    for (int i = 0; i < 50; ++i) w.Field(Indexed("DayData.customerTypes", i, ""), DayData.customerTypes[i]);
    w.Field("DayData.guest", DayData.guest);
    w.Field("DayData.guestPicture", DayData.guestPicture);
    w.Field("DayData.guestDishes", DayData.guestDishes);
    w.Field("DayData.slowArrivalLimit", DayData.slowArrivalLimit);
    w.Field("DayData.fastArrivalLimit", DayData.fastArrivalLimit);
    // strnlen stops at the first zero byte or after 80 bytes, so a text that fills the field
    // without a terminator is not read past its end. With a zero at index 12, just 12 bytes are
    // converted.
    w.Text("DayData.dayText", plat::Cp932ToUtf8(std::string(DayData.dayText, strnlen(DayData.dayText, 80))));
    w.Field("DayData.cockroachChance", DayData.cockroachChance);

    const SpecialGuestRecord& g = SpecialGuest;
    w.Field("SpecialGuest.guestState", g.guestState);
    w.Field("SpecialGuest.guestClock", g.guestClock);
    w.Field("SpecialGuest.guestX", g.guestX);
    w.Field("SpecialGuest.guestY", g.guestY);
    w.Field("SpecialGuest.guestSeat", g.guestSeat);
    // The full array of 100 is listed, not just the first ordersTaken entries.
    for (int i = 0; i < 100; ++i) w.Field(Indexed("SpecialGuest.guestOrders", i, ""), g.guestOrders[i]);
    w.Field("SpecialGuest.ordersTaken", g.ordersTaken);
    w.Field("SpecialGuest.dishesServed", g.dishesServed);
    w.Field("SpecialGuest.guestBill", g.guestBill);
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
    // RepaintScene uses the dish type for the topping marks only while carrying is not 0, but the
    // value is written here either way. Type 3, for example, shows marks A and B.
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
    w.Field("ShelfItemAvailable", ShelfItemAvailable);
    // A value of 0 means no dish is drawn for that slot. RepaintScene draws the others at x = 96 +
    // 32 * k, so slot 2 is at 160.
    for (int k = 0; k < 4; ++k) w.Field(Indexed("KitchenSlot", k, ""), KitchenSlot[k]);
    w.Field("Cook.x", Cook.x);
    w.Field("Cook.y", Cook.y);
    w.Field("Cook.state", Cook.state);
    w.Field("Cook.timer", Cook.timer);
    w.Field("Cook.frame", Cook.frame);
    w.Field("Cook.targetSlot", Cook.targetSlot);
    w.Field("Cook.balloonTimer", Cook.balloonTimer);
    w.Field("Cook.tall", Cook.tall);
    w.Field("CallBalloon.shown", CallBalloon.shown);
    w.Field("CallBalloon.x", CallBalloon.x);
    w.Field("CallBalloon.y", CallBalloon.y);
    w.Field("WallOrnamentCounter", WallOrnamentCounter);

    w.Field("ThrowPower", ThrowPower);
    w.Field("ThrownDish.state", ThrownDish.state);
    w.Field("ThrownDish.x", ThrownDish.x);
    w.Field("ThrownDish.y", ThrownDish.y);
    w.Field("ThrownDish.timer", ThrownDish.timer);
    // A slot's fuse is written whether or not the slot is armed.
    for (int i = 0; i < 12; ++i) {
        w.Field(Indexed("BombSlot", i, "armed"), BombSlot[i].armed);
        w.Field(Indexed("BombSlot", i, "fuse"), BombSlot[i].fuse);
    }

    w.Field("Cockroach.state", Cockroach.state);
    w.Field("Cockroach.x", Cockroach.x);
    w.Field("Cockroach.y", Cockroach.y);
    w.Field("Cockroach.speed", Cockroach.speed);
    w.Field("Cockroach.timer", Cockroach.timer);
    for (int i = 0; i < 2; ++i) {
        w.Field(Indexed("SprayCloud", i, "active"), SprayCloud[i].active);
        w.Field(Indexed("SprayCloud", i, "x"), SprayCloud[i].x);
        w.Field(Indexed("SprayCloud", i, "y"), SprayCloud[i].y);
    }
    w.Field("SprayFrameCounter", SprayFrameCounter);

    const DayScreensRecord& d = DayScreens;
    w.Field("DayScreens.dayCardTick", d.dayCardTick);
    // The two shutter records are written out separately because their fields differ: this one has
    // S, W, P and R, the closing one W, Q and R.
    w.Field("DayScreens.openShutter.tick", d.openShutter.tick);
    w.Field("DayScreens.openShutter.steps", d.openShutter.steps);
    w.Field("DayScreens.openShutter.S", d.openShutter.S);
    w.Field("DayScreens.openShutter.W", d.openShutter.W);
    w.Field("DayScreens.openShutter.P", d.openShutter.P);
    w.Field("DayScreens.openShutter.R", d.openShutter.R);
    w.Field("DayScreens.closeShutter.tick", d.closeShutter.tick);
    w.Field("DayScreens.closeShutter.steps", d.closeShutter.steps);
    w.Field("DayScreens.closeShutter.W", d.closeShutter.W);
    w.Field("DayScreens.closeShutter.Q", d.closeShutter.Q);
    w.Field("DayScreens.closeShutter.R", d.closeShutter.R);
    w.Field("DayScreens.tallyTick", d.tallyTick);
    w.Field("DayScreens.chimePending", d.chimePending);
    w.Field("AttractSprite.x", AttractSprite.x);
    w.Field("AttractSprite.y", AttractSprite.y);
    w.Field("AttractSprite.dx", AttractSprite.dx);
    w.Field("AttractSprite.passes", AttractSprite.passes);
    w.Field("StoryCounter", StoryCounter);
    w.Field("SavedGame.day", SavedGame.day);
    w.Field("SavedGame.score", SavedGame.score);
    w.Field("SavedGame.unhappy", SavedGame.unhappy);
    w.Field("SavedGame.limit", SavedGame.limit);
    w.Text("SavedGame.stamp", SavedGame.stamp);
    w.Field("EndingCounter", EndingCounter);
    w.Field("ExplosionCounter", ExplosionCounter);
    w.Field("GameOverCounter", GameOverCounter);
    w.Field("MelonTitleCounter", MelonTitleCounter);
    w.Field("MelonClock", MelonClock);
    for (int j = 0; j < 3; ++j) w.Field(Indexed("MelonPrizes", j, ""), MelonPrizes[j]);
    w.Field("MelonResult", MelonResult);
    w.Field("Splitter.x", Splitter.x);
    w.Field("Splitter.y", Splitter.y);
    w.Field("MelonOnlooker", MelonOnlooker);
    // The generator's state is read directly rather than by drawing a number, so taking a dump
    // does not change the random sequence that follows. PaintView reseeds the generator on every
    // paint, so this value also depends on when the last paint came.
    w.Field("RandomState", RandomState);
    return w.str();
}
