// The whole-month run: the headless game from the title to the title again, through the story,
// all 31 days and the ending, with a bot at the keys. The bot sees the game's records (as a
// player sees the screen) and sends key-down and key-up events between ticks, as the window
// would; it never writes a record. It takes bowls from the kitchen counter, tops them for the
// customer who sat down first, throws with the power that stops the dish on that table, puts out
// bombs, serves the special guest's dishes in order, and continues after a game over. It does not
// spray the cockroach, use the shelf item, skip a screen or open the pause menu.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "bench.h"
#include "counter/cook.h"
#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/customer_slots.h"
#include "customers/guest.h"
#include "platform/event_script.h"
#include "platform/warm_up.h"
#include "screens/game_over.h"
#include "media/pictures.h"
#include "shell/game_state.h"
#include "shell/state_dump.h"
#include "sim/simulation.h"

namespace {

struct Keys {
    bool left = false, right = false, up = false, down = false, space = false;
};

// A dish the bot means to throw: which kind, to which table, and how many ticks to charge.
struct Throw {
    bool any = false;
    int dish = 0;
    int column = 0;
    int charge = 1;
};

bool IsTableColumn(int column) {
    for (int c : TableColumns)
        if (c == column && c >= 0) return true;
    return false;
}

// Ticks of charging that stop the dish on table row `row`: it stops at y = 64 + 16 * ceil(k / 2).
int ChargeToStopOn(int row) { return std::clamp(4 * row - 8, 1, 20); }

// The dish the floor wants next: the guest's due dish, else the order of the waiting customer
// who sat down first (serving a later one first makes the earlier ones jealous). `carried` is the
// dish in hand, or -1; a customer who wants that dish is then preferred to an earlier one who
// does not, so that a topped dish never goes to waste while someone wants it.
Throw NextServing(int carried) {
    Throw best;
    const SpecialGuestRecord& g = SpecialGuest;
    if ((g.guestState == GuestWaiting || g.guestState == GuestOrdering) && g.dishesServed < g.ordersTaken &&
        g.guestSeat >= 0 && g.guestSeat < CustomerSlots) {
        best.any = true;
        best.dish = g.guestOrders[g.dishesServed];
        best.column = TableCell[g.guestSeat].column;
        best.charge = ChargeToStopOn(TableCell[g.guestSeat].row);
        return best;
    }
    int bestStamp = 1 << 30;
    bool bestMatches = false;
    for (int i = 0; i < seatCount; ++i) {
        const CustomerSlotRecord& c = CustomerSlot[i];
        if (c.state != Waiting && !(c.state == Ordering && c.clock >= 10)) continue;
        int dish = c.order;
        if (c.type == 17) {
            if (c.order != 3) continue;  // orders nobody can serve
            dish = 9;                    // the plain bowl
        }
        const bool matches = dish == carried;
        if (!IsTableColumn(TableCell[i].column)) continue;
        if (best.any && (bestMatches && !matches)) continue;
        if (best.any && bestMatches == matches && c.seatedAt >= bestStamp) continue;
        best.any = true;
        best.dish = dish;
        best.column = TableCell[i].column;
        best.charge = ChargeToStopOn(TableCell[i].row);
        bestStamp = c.seatedAt;
        bestMatches = matches;
    }
    return best;
}

// A bomb on a table, and the charge that takes the dish over it with power left.
Throw BombToPutOut() {
    Throw t;
    for (int i = 0; i < seatCount; ++i) {
        if (BombSlot[i].armed == 0 || !IsTableColumn(TableCell[i].column)) continue;
        t.any = true;
        t.column = TableCell[i].column;
        t.charge = std::clamp(4 * TableCell[i].row - 6, 1, 20);
        return t;
    }
    return t;
}

// Keys that take the player to x `tx` facing up (faceUp) or down, then `act` holds space.
Keys GoAndAct(int tx, bool faceUp, bool act) {
    Keys k;
    const PlayerStateRecord& p = PlayerState;
    if (p.x != tx) {
        (p.x < tx ? k.right : k.left) = true;
        return k;
    }
    const bool facing = faceUp ? p.facingY == -1 : p.facingY == 1;
    if (!facing || p.turning) {
        if (!facing) (faceUp ? k.up : k.down) = true;
        return k;
    }
    k.space = act;
    return k;
}

// What the bot holds during play this tick.
Keys PlayKeys() {
    const PlayerStateRecord& p = PlayerState;
    // Busy: an animation runs or the player is between cells; let go of everything.
    if (p.pickingUp || p.addingTopping || p.spraying || p.turning || p.x % 32 != 0) return {};

    if (!p.carrying) {
        for (int k = 0; k < 4; ++k) {
            if (KitchenSlot[k] != 0) return GoAndAct(96 + 32 * k, true, true);
        }
        // Nothing on the counter: wait at its end, and call for bowls now and then.
        return GoAndAct(192, true, G.PendingDishes > 0 && (Cook.timer % 20) == 0);
    }

    // A dish in hand. A bomb first: any dish will do to put it out.
    Throw target = BombToPutOut();
    if (!target.any) {
        target = NextServing(p.dishType);
        if (target.any && target.dish != p.dishType) {
            // A plain bowl that should be topped: go to the station of that topping.
            if (p.dishType == 9 && target.dish >= 0 && target.dish <= 2)
                return GoAndAct(288 + 64 * target.dish, true, true);
            // A dish nobody wants: lose it on the floor in front of the first table.
            if (p.dishType != 9) {
                target.column = TableColumns[0];
                target.charge = 1;
            } else {
                return {};  // hold the plain bowl until someone wants a dish
            }
        }
        if (!target.any) return {};  // nobody waiting: hold the dish
    }
    if (ThrownDish.state != DishNone) return GoAndAct(32 * target.column, false, false);
    // Charge until the power reaches the wanted charge, then let go: the release throws.
    const bool charging = ThrowPower < 16 * target.charge;
    return GoAndAct(32 * target.column, false, charging);
}

class Bot {
public:
    explicit Bot(Simulation& sim) : sim_(sim) {}

    // Called before every tick.
    void BeforeTick() {
        switch (G.CurrentScene) {
        case ShopPlay: Hold(PlayKeys()); break;
        case TitleMenu:
            Hold({});
            if (!startedGame_ && G.TitleTimer >= 61 && G.TitleTimer < 500 && G.TitleCursor == 0) {
                Press(plat::vk::Return);
                startedGame_ = true;
            }
            break;
        case GameOver:
            Hold({});
            if (GameOverCounter == 20) {
                Press(plat::vk::Return);
                gameOvers += 1;
            }
            break;
        default:
            Hold({});  // key-ups only: a key-down would skip the screen
            break;
        }
    }

    int gameOvers = 0;

private:
    void Send(plat::ScriptEvent::Kind kind, int code) {
        plat::ScriptEvent e;
        e.t = sim_.ticks();
        e.kind = kind;
        e.a = code;
        sim_.Deliver(e);
    }
    void Press(int code) {
        Send(plat::ScriptEvent::KeyDown, code);
        Send(plat::ScriptEvent::KeyUp, code);
    }
    // Sends the key-downs and key-ups that make the held keys `k`. A key the game let go of (a
    // spray uses up the press) is pressed again when it is still wanted.
    void Hold(const Keys& k) {
        Set(G.LeftHeld, k.left, plat::vk::Left);
        Set(G.RightHeld, k.right, plat::vk::Right);
        Set(G.UpHeld, k.up, plat::vk::Up);
        Set(G.DownHeld, k.down, plat::vk::Down);
        Set(G.SpaceHeld, k.space, plat::vk::Space);
    }
    void Set(int32_t held, bool want, int code) {
        if (want && held == 0 && G.CurrentScene == ShopPlay) Send(plat::ScriptEvent::KeyDown, code);
        if (!want && held != 0) Send(plat::ScriptEvent::KeyUp, code);
    }

    Simulation& sim_;
    bool startedGame_ = false;
};

// A quick 64-bit hash, word by word, for the digest.
void Mix(uint64_t& h, uint64_t v) {
    h ^= v;
    h *= 0x100000001B3ull;
    h ^= h >> 29;
}
void MixSurface(uint64_t& h, const plat::Surface& s) {
    Mix(h, uint64_t(s.width) << 32 | uint32_t(s.height));
    const uint32_t* p = s.pixels.data();
    const size_t n = s.pixels.size();
    for (size_t i = 0; i + 1 < n; i += 2) Mix(h, uint64_t(p[i]) << 32 | p[i + 1]);
    if (n % 2) Mix(h, p[n - 1]);
}
void MixText(uint64_t& h, const std::string& text) {
    for (unsigned char c : text) Mix(h, c);
}

}  // namespace

MonthRun RunMonth(long maxTicks, bool digest) {
    MonthRun run;
    Simulation sim(BenchDataDir());
    Bot bot(sim);
    int eatingBefore[CustomerSlots] = {};
    int guestServedBefore = 0;
    bool endingSeen = false;

    const auto start = std::chrono::steady_clock::now();
    sim.Start();
    while (sim.ticks() < maxTicks && !sim.exited()) {
        if (G.CurrentScene == EndingScreen && !endingSeen) {
            endingSeen = true;
            run.score = G.Score;
        }
        if (endingSeen && G.CurrentScene == TitleMenu) {
            run.completed = true;
            break;
        }
        bot.BeforeTick();
        run.ticksPerScene[G.CurrentScene] += 1;
        const int sceneBefore = G.CurrentScene;
        sim.Tick();
        if (digest) {
            MixSurface(run.digest, plat::Window());
            if (G.CurrentScene != sceneBefore) {
                for (const plat::Surface* s : {&BackgroundSurface, &WhiteSheet, &BlackSheet, &ComposeSurface})
                    MixSurface(run.digest, *s);
                MixText(run.digest, DumpState());
            }
        }
        // Meals started this tick, for the report.
        for (int i = 0; i < CustomerSlots; ++i) {
            const int eating = CustomerSlot[i].state == Eating ? 1 : 0;
            if (eating && !eatingBefore[i] && CustomerSlot[i].clock <= 1) run.customersServed += 1;
            eatingBefore[i] = eating;
        }
        if (SpecialGuest.dishesServed > guestServedBefore) run.customersServed += SpecialGuest.dishesServed - guestServedBefore;
        guestServedBefore = SpecialGuest.dishesServed;
        if (G.CurrentDay > run.lastDay && G.CurrentDay <= 31) run.lastDay = G.CurrentDay;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ticks = sim.ticks();
    run.gameOvers = bot.gameOvers;
    if (digest)
        for (const std::string& line : sim.backend().log) MixText(run.digest, line);
    return run;
}

namespace {

double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

long ResidentKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atol(line + 6);
    std::fclose(f);
    return kb;
}

}  // namespace

StallRun RunStalls(bool warm, bool wholeMonth) {
    StallRun run;
    Simulation sim(BenchDataDir());
    if (!sim.error().empty()) {
        run.error = sim.error();
        return run;
    }
    Bot bot(sim);
    struct Busy {
        double ms;
        long tick;
        int scene;
        const char* what;
    };
    std::vector<Busy> busy;
    auto timed = [&](const char* what, auto&& f) {
        const auto t = std::chrono::steady_clock::now();
        f();
        const double ms = MsSince(t);
        busy.push_back({ms, sim.ticks(), G.CurrentScene, what});
        return ms;
    };
    sim.Start();
    bool warming = false, endingSeen = false, menuSeen = false, secondDay = false;
    while (sim.ticks() < 2000000 && !sim.exited()) {
        if (G.CurrentScene == TitleMenu && G.TitleTimer >= 61 && !menuSeen) {
            menuSeen = true;
            run.titleRssKb = ResidentKb();
        }
        timed("keys", [&] { bot.BeforeTick(); });
        const double tickMs = timed("tick", [&] { sim.Tick(); });
        if (G.CurrentScene == EndingScreen) endingSeen = true;
        if (wholeMonth ? endingSeen && G.CurrentScene == TitleMenu : secondDay) break;
        if (G.CurrentDay == 2 && G.CurrentScene == DayIntro) secondDay = true;  // one more tick of the card
        // The desktop's wait: the next tick is due one period after this one began.
        const double idleMs = std::max(0.0, sim.backend().timerPeriod - tickMs);
        const auto idleFrom = std::chrono::steady_clock::now();
        warming = warm;
        while (warming && idleMs - MsSince(idleFrom) >= 4) {
            const auto t = std::chrono::steady_clock::now();
            warming = plat::WarmUpWhileIdle();
            const double ms = MsSince(t);
            run.longestWarmStepMs = std::max(run.longestWarmStepMs, ms);
            run.warmTotalMs += ms;
        }
        // The title's ticks are waited out as the desktop waits them, in cold runs too: its
        // three seconds are the idle time the warm-up has (fontconfig starts on a thread in it),
        // and the rest of the run is ticked as fast as it goes.
        if (G.CurrentScene == TitleMenu && !menuSeen) {
            const double left = idleMs - MsSince(idleFrom);
            if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
        }
    }
    run.ticks = sim.ticks();
    std::sort(busy.begin(), busy.end(), [](const Busy& a, const Busy& b) { return a.ms > b.ms; });
    for (const Busy& b : busy) run.over2Ms += b.ms > 2 ? 1 : 0;
    if (!busy.empty()) {
        run.longestMs = busy[0].ms;
        run.longestTick = busy[0].tick;
        run.longestScene = busy[0].scene;
        run.longestWhat = busy[0].what;
    }
    if (busy.size() > 1) run.secondMs = busy[1].ms;
    run.ok = wholeMonth ? endingSeen : secondDay;
    if (!run.ok) run.error = "the run did not reach its end";
    return run;
}
