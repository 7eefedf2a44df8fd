// A day from its card to its tally (see day.h): the blue day card, the opening shutter that
// reveals the shop, the hand-over to the special guest or the day's end, the closing shutter
// that slides the yellow tally card in, and the tally that counts the takings into the score.
#include "screens/day.h"

#include <algorithm>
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
#include "media/game_strings.h"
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

// The day card's lines: the date large, the day's title and the target below it.
constexpr int DateHeight = 40, LineHeight = 25;
plat::Font CardFont(int h) { return plat::Font{plat::Face::Mincho, h, 400, false}; }

// A card line centred on column 256, every byte taken as h / 2 pixels wide.
void DrawCentred(plat::Surface& target, int y, int h, std::string_view text, uint32_t colour) {
    text = text.substr(0, text.find('\0'));
    const int n = int(text.size());
    plat::DrawText(target, 256 - h * n / 4, y, text, CardFont(h), colour);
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

void ExpectDayCard() {
    const GameStrings& text = Strings();
    plat::ExpectText(CardFont(DateHeight), FormatText(text.cardDateFormat, text.month, 1) + "0123456789");
    plat::ExpectText(CardFont(LineHeight), FormatText(text.targetFormat, MoneyText(1234567890).c_str()));
}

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
    const GameStrings& text = Strings();
    DrawCentred(BackgroundSurface, 72, DateHeight, FormatText(text.cardDateFormat, text.month, G.CurrentDay), White);
    // The title ends at its first ASCII blank: every blank of the buffer becomes a terminator,
    // in the record itself. Full-width blanks are double-byte characters and stay.
    for (char& ch : DayData.dayText) {
        if (ch == ' ') ch = '\0';
    }
    DrawCentred(BackgroundSurface, 144, LineHeight, std::string_view(DayData.dayText, 80), White);
    DrawCentred(BackgroundSurface, 216, LineHeight, FormatText(text.targetFormat, MoneyText(G.DailyTarget).c_str()), White);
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

namespace {

// The tally card's five lines: their rows and heights, which keep them apart (each line's text
// stays inside its box of h rows), and what DrawTally last drew there.
constexpr int TallyLines = 5;
constexpr int TallyLineY[TallyLines] = {72, 144, 192, 224, 256};
constexpr int TallyLineHeight[TallyLines] = {40, 25, 14, 14, 14};

// While the tally counts, DrawTally draws the whole card every tick and TallyTick copies it all
// to the window, though only the takings and the score change. What is kept here lets both do
// only that part, with the same pixels: BackgroundSurface still holds the card drawn from
// `lines` when its content id is still `drawnId`, and the window still shows the card as it was
// at the last copy when nothing has been written on it since `windowSerial`; `changed` is what
// DrawTally has drawn again since that copy.
struct TallyCard {
    bool drawn = false;
    uint64_t drawnId = 0;
    std::string lines[TallyLines];
    bool shown = false;
    uint64_t windowSerial = 0;
    int changedCount = 0;
    plat::Rect changed[TallyLines];
};
TallyCard Card;

// The box DrawCentred writes for a line of `text` at row y, h pixels high (before clipping).
plat::Rect LineBox(int y, int h, const std::string& text) {
    const int n = int(std::string_view(text).substr(0, text.find('\0')).size());
    return {256 - h * n / 4, y, int(int64_t(n) * h / 2), h};
}

}  // namespace

void DrawTally() {
    const GameStrings& text = Strings();
    std::string bonus;  // no bonus game today: an empty line
    if (G.BonusKind == 0) {
        bonus = FormatText(text.bonusTextFormat, text.threeUp);
    } else if (G.BonusKind == 1) {
        bonus = FormatText(text.bonusYenFormat, MoneyText(G.BonusAmount).c_str());
    } else if (G.BonusKind != -999) {
        bonus = FormatText(text.bonusTextFormat, text.noPrize);
    }
    const std::string lines[TallyLines] = {
        FormatText(text.cardDateFormat, text.month, G.CurrentDay),
        text.thanks,
        FormatText(text.takingsFormat, G.DayTakings / 500, MoneyText(G.DayTakings).c_str()),
        bonus,
        FormatText(text.scoreFormat, MoneyText(G.TallyScore).c_str()),
    };
    if (Card.drawn && Card.drawnId == BackgroundSurface.contentId) {
        // The card is there: a line that changed has its old and new boxes filled again and
        // its text drawn, which leaves every pixel as the whole card drawn anew would.
        for (int k = 0; k < TallyLines; ++k) {
            if (lines[k] == Card.lines[k]) continue;
            const plat::Rect a = LineBox(TallyLineY[k], TallyLineHeight[k], Card.lines[k]);
            const plat::Rect b = LineBox(TallyLineY[k], TallyLineHeight[k], lines[k]);
            const int x0 = std::min(a.x, b.x), x1 = std::max(a.x + a.w, b.x + b.w);
            plat::Fill(BackgroundSurface, x0, TallyLineY[k], x1 - x0, TallyLineHeight[k], Yellow);
            DrawCentred(BackgroundSurface, TallyLineY[k], TallyLineHeight[k], lines[k], Black);
            if (Card.changedCount < TallyLines) {
                Card.changed[Card.changedCount++] = {x0, TallyLineY[k], x1 - x0, TallyLineHeight[k]};
            } else {
                Card.shown = false;  // drawn again before a copy more often than kept: copy it whole
            }
            Card.lines[k] = lines[k];
        }
        Card.drawnId = BackgroundSurface.contentId;
        return;
    }
    plat::Fill(BackgroundSurface, 0, 0, Width, Height, Yellow);
    for (int k = 0; k < TallyLines; ++k) DrawCentred(BackgroundSurface, TallyLineY[k], TallyLineHeight[k], lines[k], Black);
    Card.drawn = true;
    Card.drawnId = BackgroundSurface.contentId;
    for (int k = 0; k < TallyLines; ++k) Card.lines[k] = lines[k];
    Card.shown = false;
}

namespace {

// TallyTick's copy of the card to the window: only what DrawTally changed, when the window still
// shows the rest of it.
void CopyTallyToWindow() {
    const bool same = Card.shown && Card.drawn && Card.drawnId == BackgroundSurface.contentId &&
                      !plat::WindowWrittenSince(Card.windowSerial, 0, 0, Width, Height);
    if (same) {
        for (int i = 0; i < Card.changedCount; ++i) {
            const plat::Rect& r = Card.changed[i];
            CopyBlock(plat::Window(), r.x, r.y, r.w, r.h, BackgroundSurface, r.x, r.y);
        }
    } else {
        CopyWholeToWindow();
    }
    Card.shown = Card.drawn && Card.drawnId == BackgroundSurface.contentId;
    Card.windowSerial = plat::WindowWriteSerial();
    Card.changedCount = 0;
}

}  // namespace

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
    CopyTallyToWindow();
    if (DayScreens.tallyTick >= CardTicks && !moved) {
        G.CurrentDay += 1;
        if (G.CurrentDay > G.LastDay) {
            StartEnding();
        } else {
            StartDay(G.CurrentDay);
        }
    }
}
