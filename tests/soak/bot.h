// A player for long headless runs: it looks at the game after every tick and answers with the
// keys, commands and mouse events a person might send, so that whole months get played, from the
// title through the days, game over and continue, the bonus game and the pause menu to the
// ending. It serves customers well enough for days to end, but it fumbles on purpose now and
// then (stray arrows and space, clicks, pauses, saves, loads, help, hidden keys), so the game
// sees input it was not steered by. Everything it does follows from its seed: the same seed on
// the same data gives the same run.
//
// Used by the soak program (tests/soak/soak.cpp) and by the scenario tests that need a shop day
// played through.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "counter/cockroach.h"
#include "counter/cook.h"
#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/customer_slots.h"
#include "customers/guest.h"
#include "platform/event_script.h"
#include "platform/platform.h"
#include "screens/melon.h"
#include "shell/game_state.h"
#include "sim/simulation.h"

namespace soak {

// The bot's own random numbers (the game's generator is the game's alone).
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return uint32_t(s_ >> 16);
    }
    int Below(int n) { return n <= 0 ? 0 : int(Next() % uint32_t(n)); }
    bool Chance(int perMille) { return Below(1000) < perMille; }

private:
    uint64_t s_;
};

struct BotOptions {
    int strayPerMille = 8;   // chance per shop tick of a stray key, click or hidden key
    int pausePerMille = 1;   // chance per shop tick of opening the pause menu
    bool loads = true;       // whether the pause menu's LOAD DATA is ever chosen
    int lastDay = 0;         // > 0: Ctrl+N on this day makes it the last, for short months
    FILE* record = nullptr;  // every event sent, as an event script, for a replay with kelpo-sim
};

class Bot {
public:
    Bot(uint64_t seed, BotOptions options = {}) : rng_(seed), o_(options) {}

    // Called after every tick (and once after the first paint): sends the next events.
    void Act(Simulation& sim) {
        sim_ = &sim;
        if (G.CurrentScene != scene_) {
            scene_ = G.CurrentScene;
            wait_ = -1;  // each screen draws its own delay on first sight
            if (scene_ == StoryScreen) savedThisGame_ = false;
        }
        switch (G.CurrentScene) {
        case TitleMenu: Title(); break;
        case StoryScreen: AfterDelay(rng_.Chance(20) ? 4000 : 300, plat::vk::Return); break;
        case DayIntro:
        case DayTally:
        case MelonTitle: AfterDelay(rng_.Chance(500) ? 200 : 30, rng_.Chance(500) ? plat::vk::Space : plat::vk::Return); break;
        case GameOver: GameOverScreen(); break;
        case ShopPlay: Shop(); break;
        case PauseMenu: Pause(); break;
        case MelonGame: Melon(); break;
        default: ReleaseAll(); break;  // the shutters, the explosion and the ending take no keys
        }
    }

    // Events sent so far: a caller that looks at the window can tell whether an answer changed it.
    long sent() const { return sent_; }

private:
    void Send(plat::ScriptEvent::Kind kind, int a = 0, int b = 0) {
        plat::ScriptEvent e;
        e.t = sim_->ticks();
        e.kind = kind;
        e.a = a;
        e.b = b;
        Write(e);
        sim_->Deliver(e);
    }
    void SendClock(const plat::LocalTimeValue& when) {
        plat::ScriptEvent e;
        e.t = sim_->ticks();
        e.kind = plat::ScriptEvent::Clock;
        e.clock = when;
        Write(e);
        sim_->Deliver(e);
    }
    void Write(const plat::ScriptEvent& e) {
        ++sent_;
        if (!o_.record) return;
        // Formatted by hand: no allocation per event, so the record costs the run no memory.
        static const char* const kNames[] = {"key-down", "key-up", "command", "mouse-move", "left-click", "right-click", "paint", "clock"};
        if (e.kind == plat::ScriptEvent::Clock) {
            std::fprintf(o_.record, "%d clock %04d-%02d-%02d %02d:%02d\n", e.t, e.clock.year, e.clock.month, e.clock.day,
                         e.clock.hour, e.clock.minute);
        } else if (e.kind == plat::ScriptEvent::MouseMove || e.kind == plat::ScriptEvent::LeftClick ||
                   e.kind == plat::ScriptEvent::RightClick) {
            std::fprintf(o_.record, "%d %s %d %d\n", e.t, kNames[e.kind], e.a, e.b);
        } else if (e.kind == plat::ScriptEvent::Paint) {
            std::fprintf(o_.record, "%d paint\n", e.t);
        } else {
            std::fprintf(o_.record, "%d %s %d\n", e.t, kNames[e.kind], e.a);
        }
    }
    void Down(int code) { Send(plat::ScriptEvent::KeyDown, code); }
    void Up(int code) { Send(plat::ScriptEvent::KeyUp, code); }
    void Tap(int code) {
        Down(code);
        Up(code);
    }

    // The held-key flags as the game sees them are the truth: a key the game has forgotten
    // (the shop clears them when it opens) is pressed again, one it still holds is let go.
    static int32_t& Flag(int code) {
        switch (code) {
        case plat::vk::Left: return G.LeftHeld;
        case plat::vk::Right: return G.RightHeld;
        case plat::vk::Up: return G.UpHeld;
        case plat::vk::Down: return G.DownHeld;
        default: return G.SpaceHeld;
        }
    }
    void Hold(int code, bool want) {
        if (want && !Flag(code)) Down(code);
        if (!want && Flag(code)) Up(code);
    }
    void ReleaseAll() {
        for (int code : {plat::vk::Left, plat::vk::Right, plat::vk::Up, plat::vk::Down, plat::vk::Space}) Hold(code, false);
    }

    // Waits a random number of ticks below `most` (drawn on first sight of the screen), then
    // presses `code` once.
    void AfterDelay(int most, int code) {
        ReleaseAll();
        if (wait_ < 0) wait_ = rng_.Below(most);
        if (wait_-- == 0) Tap(code);
    }

    void Title() {
        ReleaseAll();
        if (wait_ < 0) wait_ = rng_.Below(120);
        if (wait_ > 0) {
            --wait_;
            return;
        }
        wait_ = rng_.Below(20);
        if (G.TitleTimer < 60 || G.TitleTimer >= 500) {
            Tap(rng_.Chance(500) ? plat::vk::Left : plat::vk::Return);  // any key brings the menu up
        } else if (rng_.Chance(150)) {
            Tap(rng_.Chance(500) ? plat::vk::Up : plat::vk::Down);  // wander over the menu
        } else if (G.TitleCursor == 1 && rng_.Chance(100)) {
            Tap(plat::vk::Return);  // the help item; the title stays
        } else if (G.TitleCursor != 0) {
            Tap(plat::vk::Down);  // 1 -> 2 -> 0, and none -> 0; never choose the last item, quit
        } else {
            Tap(plat::vk::Return);  // a new game
        }
    }

    void GameOverScreen() {
        ReleaseAll();
        if (wait_ < 0) {
            wait_ = rng_.Below(120);
            skips_ = rng_.Chance(200) ? 1 + rng_.Below(3) : 0;
            // Now and then, early in the month so that months still end, the countdown runs
            // out: the blast, the title and a new game.
            if (G.CurrentDay <= 3 && rng_.Chance(300)) wait_ = 1000000;
        }
        if (wait_-- > 0) return;
        if (skips_ > 0) {
            // Esc skips to the next whole second of the countdown; a few never reach 0.0.
            Send(plat::ScriptEvent::Command, plat::cmd::Escape);
            --skips_;
            wait_ = rng_.Below(10);
            return;
        }
        Tap(rng_.Chance(500) ? plat::vk::Return : plat::vk::Space);  // continue the same day
        wait_ = 30;
    }

    void Pause() {
        ReleaseAll();
        if (wait_ < 0) {
            wait_ = rng_.Below(40);
            // What this visit is for: 0 back to the game, 1 load, 2 save (then back), 3 help (then
            // back), now and then 4, leaving for the title (and a new game from there).
            const int r = rng_.Below(100);
            plan_ = r < 40 ? 0 : r < 78 ? 2 : r < 88 ? 3 : r < 98 ? 1 : 4;
            if (plan_ == 4 && G.CurrentDay > 3) plan_ = 0;  // early in the month only, as above
            if (plan_ == 1 && (!o_.loads || !savedThisGame_)) plan_ = 2;
            if (rng_.Chance(300)) {
                // The pointer over the menu moves the highlight too.
                Send(plat::ScriptEvent::MouseMove, rng_.Below(512), rng_.Below(288));
            }
        }
        if (wait_ > 0) {
            --wait_;
            return;
        }
        wait_ = rng_.Below(6);
        if (G.MenuCursor != plan_) {
            Tap(G.MenuCursor != 999 && G.MenuCursor > plan_ ? plat::vk::Up : plat::vk::Down);
            return;
        }
        if (plan_ == 0 && rng_.Chance(300)) {
            Send(plat::ScriptEvent::Command, plat::cmd::Escape);  // Esc leaves the menu as well
            return;
        }
        if (plan_ == 2) {
            if (rng_.Chance(500)) {
                plat::LocalTimeValue when{2026, 1 + rng_.Below(12), 1 + rng_.Below(28), rng_.Below(24), rng_.Below(60)};
                SendClock(when);
            }
            savedThisGame_ = true;
        }
        Tap(rng_.Chance(700) ? plat::vk::Return : plat::vk::Space);
        if (plan_ == 2 || plan_ == 3) plan_ = 0;  // the menu stays: back to the game next
    }

    void Melon() {
        // Steer for the 10000 yen, or for the 3UP when there are strikes to forgive; a stray
        // tick of the wrong key now and then.
        int want = 1;
        if (G.UnhappyCount >= 2) want = 0;
        int j = 0;
        while (j < 2 && MelonPrizes[j] != want) ++j;
        const int target = 170 + 85 * j;
        const bool stray = rng_.Chance(50);
        Hold(plat::vk::Right, (Splitter.x < target - 4) != stray);
        Hold(plat::vk::Left, Splitter.x > target + 4);
    }

    // ---- The shop ------------------------------------------------------------------------

    struct Goal {
        int x = 96;
        bool up = true;     // face the kitchen counter, else the tables
        int power = 0;      // > 0: throw with this power once there
        bool space = false; // hold space once there (take a bowl, add a topping)
    };

    // The dish a seat wants, or -1: customers ordering or waiting for one of the three dishes,
    // the special-order customer for its plain bowl, the guest for its next order.
    static int Need(int seat) {
        const CustomerSlotRecord& c = CustomerSlot[seat];
        if (c.state != Ordering && c.state != Waiting) return -1;
        if (c.type == 17) return c.order == 3 ? 9 : -1;
        return c.order >= 0 && c.order <= 2 ? c.order : -1;
    }
    static int GuestNeed() {
        const SpecialGuestRecord& g = SpecialGuest;
        if (g.guestState != GuestOrdering && g.guestState != GuestWaiting && g.guestState != GuestEating) return -1;
        if (g.ordersTaken <= g.dishesServed) return -1;
        return g.guestOrders[g.dishesServed];
    }
    // The power that stops a dish squarely on a table of this row: 4 * row - 8 ticks of charge.
    static int PowerFor(int row) { return 16 * (4 * row - 8); }

    // The seat to serve with `dish` (9 for a plain bowl), oldest first so nobody is overtaken;
    // with dish -1, the oldest customer waiting for anything. -1 when nobody fits; the guest is
    // seat 100.
    static int Customer(int dish) {
        const int g = GuestNeed();
        if (g >= 0 && (dish < 0 || g == dish)) return 100;
        int best = -1;
        for (int i = 0; i < seatCount && i < CustomerSlots; ++i) {
            const int need = Need(i);
            if (need < 0 || (dish >= 0 && need != dish)) continue;
            if (best < 0 || CustomerSlot[i].seatedAt < CustomerSlot[best].seatedAt) best = i;
        }
        return best;
    }

    Goal ShopGoal() {
        const PlayerStateRecord& p = PlayerState;
        Goal goal;
        // A bomb first: any dish sent down its column at full power puts it out.
        // Now and then a bomb is left to go off, so that the explosion comes round too.
        int bomb = -1;
        for (int i = 0; i < seatCount && i < 12; ++i) {
            const bool fresh = BombSlot[i].armed && !bombSeen_[i];
            bombSeen_[i] = BombSlot[i].armed != 0;
            if (!BombSlot[i].armed) {
                if (ignoredBomb_ == i) ignoredBomb_ = -1;
                continue;
            }
            if (fresh && ignoredBomb_ < 0 && rng_.Chance(30)) ignoredBomb_ = i;
            if (i == ignoredBomb_) continue;
            if (bomb < 0 || BombSlot[i].fuse > BombSlot[bomb].fuse) bomb = i;
        }
        if (!p.carrying) {
            // The dish in flight has the kind of the player's dish: a new bowl taken now would
            // turn it into a plain bowl. So no bowl is taken until the last dish is gone.
            if (ThrownDish.state != DishNone) return goal;
            int best = -1;
            for (int k = 0; k < 4; ++k) {
                if (KitchenSlot[k] && (best < 0 || std::abs(96 + 32 * k - p.x) < std::abs(96 + 32 * best - p.x))) best = k;
            }
            goal.x = best >= 0 ? 96 + 32 * best : 96;
            goal.space = best >= 0;
            return goal;
        }
        if (bomb >= 0) {
            goal.x = 32 * TableCell[bomb].column;
            goal.up = false;
            goal.power = 320;
            return goal;
        }
        const int dish = p.dishType;
        int seat = Customer(dish);
        if (seat < 0 && dish == 9) {
            // Nobody wants a plain bowl: top it for the oldest customer.
            const int oldest = Customer(-1);
            if (oldest >= 0) {
                const int need = oldest == 100 ? GuestNeed() : Need(oldest);
                if (need >= 0 && need <= 2) {
                    goal.x = 288 + 64 * need;  // stations A, B, C
                    goal.space = true;
                    return goal;
                }
            }
            goal.x = 96;  // wait by the kitchen counter
            return goal;
        }
        if (seat < 0) {
            // A dish nobody wants: a short throw, which lands on no table, gets rid of it.
            goal.x = 32 * (TableColumns[0] >= 0 ? TableColumns[0] : 4);
            goal.up = false;
            goal.power = 16;
            return goal;
        }
        const TableCellRecord& cell = seat == 100 ? TableCell[SpecialGuest.guestSeat] : TableCell[seat];
        goal.x = 32 * cell.column;
        goal.up = false;
        goal.power = PowerFor(cell.row);
        return goal;
    }

    void Stray() {
        const int r = rng_.Below(100);
        if (r < 40) {
            Down(plat::vk::Left + rng_.Below(4));  // let go by the autopilot on the next tick
        } else if (r < 60) {
            Down(plat::vk::Space);
        } else if (r < 80) {
            // A click on the floor: on a waiting customer it shows the order again.
            const int i = rng_.Below(seatCount > 0 ? seatCount : 1);
            Send(plat::ScriptEvent::LeftClick, CustomerSlot[i].x + rng_.Below(40) - 20, CustomerSlot[i].y + rng_.Below(40) - 20);
        } else if (r < 88) {
            Send(plat::ScriptEvent::MouseMove, rng_.Below(512), rng_.Below(288));
        } else if (r < 96) {
            Send(plat::ScriptEvent::Command, plat::cmd::CtrlG);  // the cockroach comes out often
        } else if (r < 98) {
            Send(plat::ScriptEvent::Paint);  // an expose of the window
        } else {
            Send(plat::ScriptEvent::Command, rng_.Chance(500) ? plat::cmd::CtrlM : plat::cmd::CtrlP);
        }
        strayTicks_ = 1 + rng_.Below(6);
    }

    void Shop() {
        if (o_.lastDay > 0 && G.CurrentDay >= o_.lastDay && G.LastDay != G.CurrentDay) {
            Send(plat::ScriptEvent::Command, plat::cmd::CtrlN);
            return;
        }
        if (strayTicks_ > 0) {
            --strayTicks_;  // let a stray key act for a few ticks
            return;
        }
        if (rng_.Chance(o_.pausePerMille)) {
            ReleaseAll();
            if (rng_.Chance(200)) {
                Send(plat::ScriptEvent::RightClick, rng_.Below(512), rng_.Below(288));
            } else {
                Send(plat::ScriptEvent::Command, plat::cmd::Escape);
            }
            return;
        }
        if (rng_.Chance(o_.strayPerMille)) {
            Stray();
            return;
        }
        const PlayerStateRecord& p = PlayerState;
        const Goal goal = ShopGoal();
        const bool between = p.x % 32 != 0;
        if (p.turning || between) {
            // Mid-turn or between cells the keys are not read; only let go of what is not wanted.
            Hold(plat::vk::Space, false);
            return;
        }
        // The cockroach: a spray cloud takes 8 to 10 ticks to reach its row, in which it runs 8 px
        // a tick; sent when it is 48 to 80 px to the left, the cloud meets it.
        if (Cockroach.state == 1 && !p.carrying && p.facingY == 1 && p.x - Cockroach.x >= 48 && p.x - Cockroach.x <= 80) {
            Hold(plat::vk::Left, false);
            Hold(plat::vk::Right, false);
            Hold(plat::vk::Space, true);
            return;
        }
        if (p.x != goal.x) {
            const int dir = p.x < goal.x ? plat::vk::Right : plat::vk::Left;
            Hold(plat::vk::Space, false);
            Hold(plat::vk::Up, false);
            Hold(plat::vk::Down, false);
            Hold(dir == plat::vk::Right ? plat::vk::Left : plat::vk::Right, false);
            Hold(dir, true);
            return;
        }
        Hold(plat::vk::Left, false);
        Hold(plat::vk::Right, false);
        const bool facing = goal.up ? p.facingY == -1 : p.facingY == 1;
        if (!facing) {
            Hold(plat::vk::Space, false);
            Hold(goal.up ? plat::vk::Up : plat::vk::Down, true);
            Hold(goal.up ? plat::vk::Down : plat::vk::Up, false);
            return;
        }
        Hold(plat::vk::Up, false);
        Hold(plat::vk::Down, false);
        if (goal.power > 0) {
            // Charge until the power is reached, then let go: the throw comes on the next tick.
            if (ThrownDish.state != DishNone) {
                Hold(plat::vk::Space, false);
                return;
            }
            Hold(plat::vk::Space, ThrowPower < goal.power);
            return;
        }
        // Take a bowl or add a topping: one tick of space does it.
        Hold(plat::vk::Space, goal.space && !G.SpaceHeld);
    }

    long sent_ = 0;
    Rng rng_;
    BotOptions o_;
    Simulation* sim_ = nullptr;
    int scene_ = -1;
    int wait_ = -1;
    int skips_ = 0;
    int plan_ = 0;
    int strayTicks_ = 0;
    int ignoredBomb_ = -1;
    bool bombSeen_[12] = {};
    bool savedThisGame_ = false;
};

}  // namespace soak
