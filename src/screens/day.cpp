// A day from its card to its tally (see day.h): the blue day card, the opening shutter that
// reveals the shop, the hand-over to the special guest or the day's end, the closing shutter
// that slides the yellow tally card in, and the tally that counts the takings into the score.
#include "screens/day.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "counter/cockroach.h"
#include "counter/cook.h"
#include "counter/player.h"
#include "counter/throwing.h"
#include "customers/arrival.h"
#include "customers/customer_slots.h"
#include "customers/day_data.h"
#include "customers/guest.h"
#include "customers/seating.h"
#include "media/pictures.h"
#include "media/sound.h"
#include "platform/platform.h"
#include "screens/ending.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "shell/scene.h"

DayScreensRecord DayScreens;

namespace {

constexpr int Width = plat::kClientWidth;
constexpr int Height = plat::kClientHeight;
constexpr int ShutterStep = 25;
constexpr int CardTicks = 40;
constexpr int ShutterDelay = 10;

constexpr uint32_t Blue = 0x0000FF, Yellow = 0xFFFF00, White = 0xFFFFFF, Black = 0x000000;

// The texts of the cards, in code page 932.
constexpr const char* DateFormat = "%d \x8C\x8E %d \x93\xFA";                           // "%d 月 %d 日"
constexpr const char* TargetFormat = "\x96\xDA\x95\x57\x8B\xE0\x8A\x7A  %d \x89\x7E";  // "目標金額  %d 円"
constexpr const char* ThanksText =
    "\x82\xA8\x82\xC2\x82\xA9\x82\xEA\x82\xB3\x82\xDC\x82\xC5\x82\xB5\x82\xBD";  // "おつかれさまでした"
constexpr const char* TakingsFormat = "%2d \x81\x7E 500 \x81\x81 %8d \x89\x7E";  // "%2d × 500 ＝ %8d 円"
constexpr const char* BonusFormat = "\x83\x7B\x81\x5B\x83\x69\x83\x58 %s";          // "ボーナス %s"
constexpr const char* BonusYenFormat = "\x83\x7B\x81\x5B\x83\x69\x83\x58     %8d \x89\x7E";  // "ボーナス     %8d 円"
constexpr const char* ThreeUpText = "\x81\x40\x81\x40\x81\x40\x82\x52\x82\x74\x82\x6F";  // "　　　３ＵＰ"
constexpr const char* NoPrizeText = "\x82\xCD\x82\xB8\x82\xEA";                          // "はずれ"
constexpr const char* ScoreFormat = "\x82\x72\x82\x62\x82\x6E\x82\x71\x82\x64   %8d \x89\x7E";  // "ＳＣＯＲＥ   %8d 円"

// A card line centred on column 256, every byte taken as h / 2 pixels wide.
void DrawCentred(plat::Surface& target, int y, int h, std::string_view text, uint32_t colour) {
    text = text.substr(0, text.find('\0'));
    const int n = int(text.size());
    const plat::Font font{plat::Face::Mincho, h, 400, false};
    plat::DrawText(target, 256 - h * n / 4, y, text, font, colour);
}

void CopyWholeToWindow() { CopyBlock(plat::Window(), 0, 0, Width, Height, BackgroundSurface, 0, 0); }

// A full-height band of columns; a width of zero or less copies nothing.
void CopyColumns(plat::Surface& dst, int dx, const plat::Surface& src, int sx, int w) {
    if (w > 0) CopyBlock(dst, dx, 0, w, Height, src, sx, 0);
}

// One step of a counter toward zero, at most 500 yen. The amounts are multiples of 500, so the
// count ends on zero exactly; a step never overshoots, so no other amount can count forever.
int StepTowardZero(int32_t& amount) {
    int step = amount > 500 ? 500 : amount < -500 ? -500 : amount;
    amount -= step;
    return step;
}

}  // namespace

void StartDay(int day) {
    PlayMusic(0, "S");
    PlayEffect(2, "P");
    SetBusyCursor(true);
    G.InputEnabled = 0;
    ClearPhaseFlags();
    G.CurrentDay = day;
    LoadDayData(day);  // a missing or empty day file ends the program here
    DayScreens.dayCardTick = 0;
    G.CockroachOdds = DayData.cockroachChance;

    plat::Fill(BackgroundSurface, 0, 0, Width, Height, Blue);
    char line[128];
    std::snprintf(line, sizeof line, DateFormat, 8, G.CurrentDay);
    DrawCentred(BackgroundSurface, 72, 40, line, White);
    // The title ends at its first ASCII blank: every blank of the buffer becomes a terminator,
    // in the record itself. Full-width blanks are double-byte characters and stay.
    for (char& ch : DayData.dayText) {
        if (ch == ' ') ch = '\0';
    }
    DrawCentred(BackgroundSurface, 144, 25, std::string_view(DayData.dayText, 80), White);
    std::snprintf(line, sizeof line, TargetFormat, G.DailyTarget);
    DrawCentred(BackgroundSurface, 216, 25, line, White);
    CopyWholeToWindow();

    LoadSheet(WhiteSheet, 1);  // CharsW.bmp
    LoadSheet(BlackSheet, 2);  // CharsB.bmp
    PlayMusic(2, "O");         // the shop tune; it starts with the play scene
    SetScene(DayIntro);
    SetBusyCursor(false);
    G.InputEnabled = 1;
}

void DayIntroTick() {
    DayScreens.dayCardTick += 1;
    if (DayScreens.dayCardTick >= CardTicks) PrepareShop();
}

void ResetDayCounters() {
    G.DayTakings = 0;
    G.TallyScore = G.Score;
    G.BonusKind = -999;
    G.BonusAmount = 0;
    ShelfItemAvailable = 1;
}

void PrepareShop() {
    SetBusyCursor(true);
    G.InputEnabled = 0;
    ClearPhaseFlags();
    ResetDayCounters();
    ResetCockroach();
    ClearSprays();
    ResetPlayer();
    ResetThrow();
    PrepareCustomers();
    ResetKitchen();
    ResetCook();
    // PrepareCustomers hands input back when it is done; keys stay shut out until the shutter
    // has opened, so that none can reach the shop before it is open.
    SetBusyCursor(true);
    G.InputEnabled = 0;

    OpenShutterRecord& o = DayScreens.openShutter;
    o.steps = 0;
    o.tick = 0;
    o.S = ShutterStep;
    o.P = 256;
    o.R = 281;
    o.W = 231;
    SetScene(ShutterOpen);
}

void ShutterOpenTick() {
    OpenShutterRecord& o = DayScreens.openShutter;
    o.tick += 1;
    if (o.tick < ShutterDelay) return;
    plat::Surface& window = plat::Window();
    if (o.tick == ShutterDelay) {
        // The day card stays on the window; the shop goes into the background, to be revealed.
        CopyBlock(BackgroundSurface, 0, 0, Width, Height, WhiteSheet, DayData.layout != 0 ? 512 : 0, 864);
        DrawStatusBar(BackgroundSurface);
        PlayEffect(3, "P");
    }
    // The card splits in the middle: its left part moves left, its right part right, and the
    // shop shows in the widening band between them.
    CopyColumns(window, 0, window, o.S, o.W);
    CopyColumns(window, o.R, window, o.P, o.W);
    CopyColumns(window, o.W, BackgroundSurface, o.W, o.R - o.W);
    o.steps += 1;
    o.P += ShutterStep;
    o.W -= ShutterStep;
    o.R = o.P + ShutterStep;
    if (o.steps * ShutterStep > Width) {
        ClearPhaseFlags();
        SetScene(ShopPlay);
        SetBusyCursor(false);
        G.InputEnabled = 1;
    }
}

void RequestDayEnd() {
    if (DayData.guest == 0) {
        EndDay();
        return;
    }
    PlayMusic(3, "O");
    PlayMusic(3, "P");
    SpecialGuest.guestState = GuestArriving;
    SpecialGuest.guestClock = 0;
    SpecialGuest.ordersTaken = 0;
    SpecialGuest.dishesServed = 0;
    SpecialGuest.guestBill = 0;
    // The seat is drawn from the shared sequence even in a shop without seats, which only a
    // record set up by hand can have.
    const int r = Random();
    SpecialGuest.guestSeat = seatCount > 0 ? r % seatCount : 0;
    SpecialGuest.guestX = -32;
    SpecialGuest.guestY = 64;
}

void EndDay() {
    SetBusyCursor(true);
    G.InputEnabled = 0;
    ClearPhaseFlags();
    DayScreens.tallyTick = 0;
    DayScreens.chimePending = 1;
    if (G.UnhappyCount > 0) G.UnhappyCount -= 1;  // each finished day forgives one
    DrawTally();
    CloseShutterRecord& c = DayScreens.closeShutter;
    c.tick = 0;
    c.steps = 0;
    c.W = ShutterStep;
    c.Q = 256 - ShutterStep;
    c.R = Width - ShutterStep;
    SetScene(ShutterClose);
}

void ShutterCloseTick() {
    CloseShutterRecord& c = DayScreens.closeShutter;
    c.tick += 1;
    if (c.tick < ShutterDelay) return;
    if (c.tick == ShutterDelay) PlayEffect(3, "P");
    plat::Surface& window = plat::Window();
    if (c.W >= 256) {
        CopyWholeToWindow();
    } else {
        // The card's two halves come in from the edges, each with its inner edge leading.
        CopyColumns(window, 0, BackgroundSurface, c.Q, c.W);
        CopyColumns(window, c.R, BackgroundSurface, 256, c.W);
    }
    c.steps += 1;
    c.W += ShutterStep;
    c.Q -= ShutterStep;
    c.R = Width - c.W;
    if (c.steps * ShutterStep > 256) {
        ClearPhaseFlags();
        SetScene(DayTally);
        SetBusyCursor(false);
        G.InputEnabled = 1;
    }
}

void DrawTally() {
    plat::Fill(BackgroundSurface, 0, 0, Width, Height, Yellow);
    char line[128];
    std::snprintf(line, sizeof line, DateFormat, 8, G.CurrentDay);
    DrawCentred(BackgroundSurface, 72, 40, line, Black);
    DrawCentred(BackgroundSurface, 144, 25, ThanksText, Black);
    std::snprintf(line, sizeof line, TakingsFormat, G.DayTakings / 500, G.DayTakings);
    DrawCentred(BackgroundSurface, 192, 14, line, Black);
    line[0] = '\0';  // no bonus game today: an empty line
    if (G.BonusKind == 0) {
        std::snprintf(line, sizeof line, BonusFormat, ThreeUpText);
    } else if (G.BonusKind == 1) {
        std::snprintf(line, sizeof line, BonusYenFormat, G.BonusAmount);
    } else if (G.BonusKind != -999) {
        std::snprintf(line, sizeof line, BonusFormat, NoPrizeText);
    }
    DrawCentred(BackgroundSurface, 224, 14, line, Black);
    std::snprintf(line, sizeof line, ScoreFormat, G.TallyScore);
    DrawCentred(BackgroundSurface, 256, 14, line, Black);
}

void TallyTick() {
    DayScreens.tallyTick += 1;
    bool moved = false;
    if (DayScreens.tallyTick >= ShutterDelay) {
        if (G.DayTakings != 0) {
            G.TallyScore += StepTowardZero(G.DayTakings);
            moved = true;
        }
        if (G.BonusKind == 1 && G.BonusAmount > 0) {
            G.TallyScore += StepTowardZero(G.BonusAmount);
            moved = true;
        }
        DrawTally();
        if (!moved && DayScreens.chimePending == 1) {
            PlayEffect(6, "W");  // the game stands still until the chime has rung
            DayScreens.chimePending = 0;
        }
    }
    CopyWholeToWindow();
    if (DayScreens.tallyTick >= CardTicks && !moved) {
        G.CurrentDay += 1;
        if (G.CurrentDay > G.LastDay) {
            StartEnding();
        } else {
            StartDay(G.CurrentDay);
        }
    }
}
