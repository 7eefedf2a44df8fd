// A day from its card to the next day's card, run tick by tick in the simulator on small day
// files written by the tests: the card and what the day start loads and plays, the opening
// shutter, a day that ends, the closing shutter, the tally's counting and timing, the last day
// and Ctrl+N, and a repaint of the open shop. Pixel checks use patterns the tests paint
// themselves, never the generated pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "counter/player.h"
#include "customers/customer_slots.h"
#include "customers/day_data.h"
#include "customers/guest.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "screens/day.h"
#include "shell/game_state.h"
#include "shell/random.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

using testing_support::WriteFile;

struct DayFile {
    int layout = 0;
    int count = 0;  // a day nobody comes to ends on its first tick of play
    int guest = 0;
    int slow = -1, fast = 0;
    std::string text = "TEXT";
    int cockroach = 0;

    std::string Bytes() const {
        std::string b(266, ' ');
        auto put = [&](int at, int v) {
            char t[8];
            std::snprintf(t, sizeof t, "%2d", v);
            b[size_t(at)] = t[0];
            b[size_t(at) + 1] = t[1];
        };
        put(0, layout);
        put(4, count);
        for (int i = 0; i < 50; ++i) put(8 + 3 * i, 0);
        put(160, guest);
        put(164, 0);
        put(168, 1);
        put(172, slow);
        put(176, fast);
        std::copy_n(text.begin(), std::min<size_t>(text.size(), 80), b.begin() + 180);
        put(262, cockroach);
        return b;
    }
};

plat::ScriptEvent Key(int code) {
    plat::ScriptEvent e;
    e.kind = plat::ScriptEvent::KeyDown;
    e.a = code;
    return e;
}

class DayTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::MakeSoundFiles(dir.path());
        for (int day = 1; day <= 31; ++day) WriteDay(day, DayFile{});
        sim = std::make_unique<Simulation>(dir.path());
    }
    // A fresh program run on the same directory (the old one is put away first, as it restores
    // the working directory and the backend it found).
    void Restart() {
        sim.reset();
        sim = std::make_unique<Simulation>(dir.path());
    }
    void WriteDay(int day, const DayFile& f) { WriteFile(dir / ("Dat" + std::to_string(day) + ".dat"), f.Bytes()); }
    void StartOn(int day) {
        sim->Start(day);
        ASSERT_FALSE(sim->exited());
    }
    std::vector<std::string>& log() { return sim->backend().log; }
    int Count(const std::string& text) {
        return int(std::count_if(log().begin(), log().end(),
                                 [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    // Index of the first log line from `from` on that contains `text`, or -1.
    int Find(const std::string& text, int from = 0) {
        for (int i = from; i < int(log().size()); ++i) {
            if (log()[size_t(i)].find(text) != std::string::npos) return i;
        }
        return -1;
    }
    void TickUntilScene(int scene, int limit = 400) {
        for (int k = 0; k < limit && G.CurrentScene != scene && !sim->exited(); ++k) sim->Tick();
        ASSERT_EQ(G.CurrentScene, scene);
    }

    testing_support::TempDir dir;
    std::unique_ptr<Simulation> sim;
};

// ---- The day card ---------------------------------------------------------------------------

TEST_F(DayTest, TheDayStartDrawsTheCardLoadsTheSheetsAndOpensTheShopTune) {
    DayFile f;
    f.text = "\x89\xC4\x8D\xD5\x82\xE8 \x89\xD4\x89\xCE";  // "夏祭り 花火": only the first word shows
    f.cockroach = 7;
    WriteDay(12, f);
    StartOn(12);
    EXPECT_EQ(G.CurrentScene, DayIntro);
    EXPECT_EQ(G.CurrentDay, 12);
    EXPECT_EQ(G.CockroachOdds, 7);
    EXPECT_EQ(G.InputEnabled, 1);
    EXPECT_EQ(G.LoadedSet, 1);  // the play sheets
    EXPECT_EQ(std::string(DayData.dayText, 6), "\x89\xC4\x8D\xD5\x82\xE8");
    EXPECT_EQ(DayData.dayText[6], '\0');  // cut in the record itself
    EXPECT_EQ(std::string(DayData.dayText + 7, 4), "\x89\xD4\x89\xCE");

    // The music stops, the bell rings, the sheets load, the shop tune is opened but not played.
    const int stop = Find("media seek BgmMidi to 0");
    const int kan = Find("alias Comm", stop);
    const int play = Find("media play Comm", kan);
    const int sheets = Find("FileOpenError[CHARSW.BMP]", play);
    const int open = Find("media close BgmMidi", sheets);
    const int tune = Find("KELPO3.MID alias BgmMidi", open);
    const int scene = Find("scene 3", tune);
    EXPECT_NE(stop, -1);
    EXPECT_NE(Find("KAN.WAV alias Comm"), -1);
    EXPECT_GT(kan, stop);
    EXPECT_GT(play, kan);
    EXPECT_GT(sheets, play);
    EXPECT_GT(open, sheets);
    EXPECT_GT(tune, open);
    EXPECT_GT(scene, tune);
    EXPECT_EQ(Find("play BgmMidi"), -1);

    // White on blue: the date centred at 256 (10 bytes at 40 px), the first word of the title
    // (6 bytes at 25 px), the target (19 bytes at 25 px).
    plat::Surface expected(512, 288, 0x0000FF);
    const plat::Font big{plat::Face::Mincho, 40, 400, false}, small{plat::Face::Mincho, 25, 400, false};
    plat::DrawText(expected, 156, 72, "8 \x8C\x8E 12 \x93\xFA", big, 0xFFFFFF);
    plat::DrawText(expected, 219, 144, "\x89\xC4\x8D\xD5\x82\xE8", small, 0xFFFFFF);
    plat::DrawText(expected, 138, 216, "\x96\xDA\x95\x57\x8B\xE0\x8A\x7A  200000 \x89\x7E", small, 0xFFFFFF);
    int white = 0;
    for (int y = 0; y < 288; ++y) {
        for (int x = 0; x < 512; ++x) {
            ASSERT_EQ(BackgroundSurface.At(x, y), expected.At(x, y)) << x << "," << y;
            ASSERT_EQ(plat::Window().At(x, y), expected.At(x, y)) << x << "," << y;
            white += expected.At(x, y) == 0xFFFFFF;
        }
    }
    EXPECT_GT(white, 0);
}

TEST_F(DayTest, TitlesWithoutABlankOrStartingWithOneAndBrokenBytesAreDrawnAsTheyStand) {
    const struct {
        std::string text;
        size_t shown;
    } cases[] = {
        {std::string(80, 'A'), 80},
        {" LEADING BLANK", 0},
        {"\xFF\x81\x20\x82", 2},  // not code page 932: drawn as it is
        {"\x81\x40\x81\x40X Y", 5},  // full-width blanks are characters, not cuts
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        DayFile f;
        f.text = k.text;
        WriteDay(5, f);
        Restart();
        StartOn(5);
        EXPECT_EQ(G.CurrentScene, DayIntro);
        EXPECT_EQ(strnlen(DayData.dayText, 81), k.shown);
        if (k.shown == 0) {
            for (int y = 144; y < 169; ++y) {
                for (int x = 0; x < 512; ++x) ASSERT_EQ(BackgroundSurface.At(x, y), 0x0000FFu);
            }
        }
    }
}

TEST_F(DayTest, TheCardGivesWayToTheShopAfter40TicksOrAKey) {
    StartOn(1);
    for (int k = 1; k < 40; ++k) sim->Tick();
    EXPECT_EQ(G.CurrentScene, DayIntro);
    sim->Tick();
    EXPECT_EQ(G.CurrentScene, ShutterOpen);
    EXPECT_EQ(DayScreens.openShutter.tick, 1);  // the shutter's phase comes later in the same tick

    Restart();
    StartOn(1);
    G.Score = 4500;
    sim->Tick();
    sim->Deliver(Key(plat::vk::Return));
    EXPECT_EQ(G.CurrentScene, ShutterOpen);
    EXPECT_EQ(G.InputEnabled, 0);
    EXPECT_EQ(G.DayTakings, 0);
    EXPECT_EQ(G.TallyScore, 4500);
    EXPECT_EQ(G.BonusKind, -999);
    EXPECT_EQ(G.BonusAmount, 0);
    EXPECT_EQ(ShelfItemAvailable, 1);
    EXPECT_EQ(seatCount, 8);
    const OpenShutterRecord& o = DayScreens.openShutter;
    EXPECT_EQ(o.steps, 0);
    EXPECT_EQ(o.tick, 0);
    EXPECT_EQ(o.S, 25);
    EXPECT_EQ(o.P, 256);
    EXPECT_EQ(o.R, 281);
    EXPECT_EQ(o.W, 231);
}

// ---- The shutters -----------------------------------------------------------------------------

uint32_t Pattern(int kind, int x) { return plat::Rgb(kind, x >> 8, x & 255); }

TEST_F(DayTest, TheOpeningShutterSplitsTheCardAndRevealsTheShopFromTheMiddle) {
    DayFile f;
    f.layout = 2;  // the large shop's picture, at x 512 of the sheet
    f.count = 5;
    WriteDay(3, f);
    StartOn(3);
    sim->Deliver(Key(plat::vk::Space));
    ASSERT_EQ(G.CurrentScene, ShutterOpen);
    plat::Surface& window = plat::Window();
    for (int x = 0; x < 512; ++x) {
        plat::Fill(window, x, 0, 1, 288, Pattern(1, x));
        plat::Fill(WhiteSheet, x, 864, 1, 288, Pattern(3, x));        // the small shop
        plat::Fill(WhiteSheet, 512 + x, 864, 1, 288, Pattern(2, x));  // the large shop
    }
    for (int t = 1; t < 10; ++t) {
        sim->Tick();
        sim->Deliver(Key(plat::vk::Right));  // no key gets through while the shutter runs
    }
    EXPECT_EQ(window.At(300, 100), Pattern(1, 300));
    EXPECT_EQ(Count("GARAGARA.WAV alias Comm"), 0);
    EXPECT_EQ(G.RightHeld, 0);

    for (int k = 1; k <= 21; ++k) {
        sim->Tick();
        SCOPED_TRACE("step " + std::to_string(k));
        const int w = 256 - 25 * k, r = 256 + 25 * k;
        for (int x = 0; x < 512; ++x) {
            uint32_t expected = Pattern(2, x);  // the revealed band
            if (x < w) expected = Pattern(1, x + 25 * k);
            if (x >= r) expected = Pattern(1, x - 25 * k);
            ASSERT_EQ(window.At(x, 100), expected) << x;
        }
        EXPECT_EQ(G.CurrentScene, k < 21 ? ShutterOpen : ShopPlay);
    }
    EXPECT_EQ(Count("GARAGARA.WAV alias Comm"), 1);
    EXPECT_EQ(BackgroundSurface.At(10, 10), Pattern(2, 10));
    EXPECT_EQ(G.InputEnabled, 1);
}

TEST_F(DayTest, TheClosingShutterSlidesTheCardInFromBothEdges) {
    StartOn(1);
    G.UnhappyCount = 0;
    EndDay();
    ASSERT_EQ(G.CurrentScene, ShutterClose);
    plat::Surface& window = plat::Window();
    for (int x = 0; x < 512; ++x) {
        plat::Fill(window, x, 0, 1, 288, Pattern(5, x));
        plat::Fill(BackgroundSurface, x, 0, 1, 288, Pattern(4, x));
    }
    for (int t = 1; t < 10; ++t) sim->Tick();
    EXPECT_EQ(window.At(3, 100), Pattern(5, 3));
    for (int k = 1; k <= 11; ++k) {
        sim->Tick();
        SCOPED_TRACE("step " + std::to_string(k));
        const int w = 25 * k;
        for (int x = 0; x < 512; ++x) {
            uint32_t expected = Pattern(5, x);  // still the shop
            if (w >= 256) {
                expected = Pattern(4, x);
            } else if (x < w) {
                expected = Pattern(4, x + 256 - w);
            } else if (x >= 512 - w) {
                expected = Pattern(4, x - 256 + w);
            }
            ASSERT_EQ(window.At(x, 100), expected) << x;
        }
        EXPECT_EQ(G.CurrentScene, k < 11 ? ShutterClose : DayTally);
    }
    EXPECT_EQ(Count("GARAGARA.WAV alias Comm"), 1);
    EXPECT_EQ(G.InputEnabled, 1);
}

// ---- A whole day --------------------------------------------------------------------------------

TEST_F(DayTest, ADayRunsFromItsCardThroughTheShopToTheNextCard) {
    StartOn(1);
    G.UnhappyCount = 2;
    log().clear();
    for (int t = 1; t <= 130 && !sim->exited(); ++t) sim->Tick();
    // Card 40 ticks; shutter ticks 1..30 from tick 40; the empty day ends on its first tick of
    // play; closing shutter ticks 1..20 from tick 70; tally ticks 1..40 from tick 90.
    EXPECT_NE(Find("40 scene 6"), -1);
    EXPECT_NE(Find("69 scene 0"), -1);
    EXPECT_NE(Find("70 scene 7"), -1);
    EXPECT_NE(Find("89 scene 4"), -1);
    EXPECT_NE(Find("99 media play Tyarin wait"), -1);
    EXPECT_NE(Find("129 scene 3"), -1);
    EXPECT_EQ(G.CurrentDay, 2);
    EXPECT_EQ(G.UnhappyCount, 1);  // the finished day forgave one
}

TEST_F(DayTest, EachFinishedDayForgivesOneUnhappyCustomer) {
    StartOn(1);
    for (const auto& [before, after] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {3, 2}}) {
        G.UnhappyCount = before;
        EndDay();
        EXPECT_EQ(G.UnhappyCount, after);
    }
}

TEST_F(DayTest, RequestDayEndSendsInTheGuestWithItsTune) {
    DayFile f;
    f.guest = 2;
    f.layout = 1;
    f.count = 4;
    WriteDay(6, f);
    StartOn(6);
    sim->Deliver(Key(plat::vk::Space));
    TickUntilScene(ShopPlay);
    log().clear();
    const uint32_t saved = RandomState;
    const int seat = Random() % 12;
    RandomState = saved;
    RequestDayEnd();
    EXPECT_EQ(G.CurrentScene, ShopPlay);
    EXPECT_EQ(SpecialGuest.guestState, GuestArriving);
    EXPECT_EQ(SpecialGuest.guestClock, 0);
    EXPECT_EQ(SpecialGuest.ordersTaken, 0);
    EXPECT_EQ(SpecialGuest.dishesServed, 0);
    EXPECT_EQ(SpecialGuest.guestBill, 0);
    EXPECT_EQ(SpecialGuest.guestSeat, seat);
    EXPECT_EQ(SpecialGuest.guestX, -32);
    EXPECT_EQ(SpecialGuest.guestY, 64);
    const int open = Find("KELPO4.MID alias BgmMidi");
    EXPECT_NE(open, -1);
    EXPECT_GT(Find("media play BgmMidi", open), open);
}

TEST_F(DayTest, APaintOfTheOpenShopRebuildsItFromTheBackground) {
    DayFile f;
    f.count = 5;  // customers still to come, but none arrive: the shop stays open
    WriteDay(2, f);
    StartOn(2);
    sim->Deliver(Key(plat::vk::Space));
    TickUntilScene(ShopPlay);
    for (int t = 0; t < 5; ++t) sim->Tick();
    plat::Fill(plat::Window(), 0, 0, 512, 288, 0x123456);
    plat::ScriptEvent paint;
    paint.kind = plat::ScriptEvent::Paint;
    sim->Deliver(paint);
    EXPECT_EQ(RandomState, 10000u);
    const int px = PlayerState.x, py = PlayerState.y;
    for (int y = 0; y < 288; ++y) {
        for (int x = 0; x < 512; ++x) {
            if (x >= px && x < px + 32 && y >= py - 32 && y < py + 64) continue;  // the player
            ASSERT_EQ(plat::Window().At(x, y), BackgroundSurface.At(x, y)) << x << "," << y;
        }
    }
}

// ---- The tally ----------------------------------------------------------------------------------

struct TallyCase {
    int takings, bonusKind, bonusAmount;
    int chimeAt, nextAt;  // tally ticks
};

TEST_F(DayTest, TheTallyCountsTheTakingsIntoTheScoreAndThenMovesOn) {
    const TallyCase cases[] = {
        {0, -999, 0, 10, 40},       // nothing to count: the chime on tick 10, the next card on 40
        {30000, -999, 0, 70, 70},   // 60 counting ticks, 10..69; chime and next card on 70
        {-1500, -999, 0, 13, 40},   // three ticks down
        {2500, 1, 10000, 30, 40},   // takings and bonus counted together, the bonus 20 ticks
        {0, 2, 10000, 10, 40},      // a bonus that is not money does not count
        {0, 0, 0, 10, 40},
    };
    for (const TallyCase& k : cases) {
        SCOPED_TRACE("takings " + std::to_string(k.takings) + " bonus " + std::to_string(k.bonusKind));
        Restart();
        StartOn(4);
        const int start = 100000;
        G.Score = start + k.takings + (k.bonusKind == 1 ? k.bonusAmount : 0);
        G.TallyScore = start;
        G.DayTakings = k.takings;
        G.BonusKind = k.bonusKind;
        G.BonusAmount = k.bonusAmount;
        EndDay();
        TickUntilScene(DayTally);
        log().clear();
        int chimeAt = -1, nextAt = -1;
        std::vector<int> scores;
        for (int t = 0; t < 200 && nextAt < 0; ++t) {
            sim->Tick();
            if (chimeAt < 0 && Find("play Tyarin wait") >= 0) chimeAt = DayScreens.tallyTick;
            if (G.CurrentScene == DayIntro) nextAt = DayScreens.tallyTick;
            scores.push_back(G.TallyScore);
        }
        EXPECT_EQ(chimeAt, k.chimeAt);
        EXPECT_EQ(nextAt, k.nextAt);
        EXPECT_EQ(G.CurrentDay, 5);
        EXPECT_EQ(G.DayTakings, 0);
        EXPECT_EQ(G.TallyScore, G.Score);
        EXPECT_EQ(Count("play Tyarin wait"), 1);
        ASSERT_GE(scores.size(), 13u);
        EXPECT_EQ(scores[8], start);  // nothing moves before tick 10
        if (k.takings < 0) {
            EXPECT_EQ(scores[9], start - 500);
            EXPECT_EQ(scores[10], start - 1000);
            EXPECT_EQ(scores[11], start - 1500);
            EXPECT_EQ(scores[12], start - 1500);
        }
        if (k.bonusKind == 1) {
            EXPECT_EQ(scores[9], start + 1000);  // both moved on tick 10
        }
    }
}

TEST_F(DayTest, TheTallyCardShowsTheDayTheTakingsTheBonusAndTheScore) {
    const struct {
        int kind, amount;
        const char* line;
        int x;
    } bonus[] = {
        {-999, 0, "", 0},
        {0, 0, "\x83\x7B\x81\x5B\x83\x69\x83\x58 \x81\x40\x81\x40\x81\x40\x82\x52\x82\x74\x82\x6F", 183},
        {1, 10000, "\x83\x7B\x81\x5B\x83\x69\x83\x58        10000 \x89\x7E", 172},
        {2, 0, "\x83\x7B\x81\x5B\x83\x69\x83\x58 \x82\xCD\x82\xB8\x82\xEA", 204},
    };
    StartOn(9);
    for (const auto& b : bonus) {
        SCOPED_TRACE(b.kind);
        G.DayTakings = -1500;
        G.TallyScore = 98000;
        G.BonusKind = b.kind;
        G.BonusAmount = b.amount;
        DrawTally();
        plat::Surface expected(512, 288, 0xFFFF00);
        const plat::Font f40{plat::Face::Mincho, 40, 400, false}, f25{plat::Face::Mincho, 25, 400, false},
            f14{plat::Face::Mincho, 14, 400, false};
        plat::DrawText(expected, 166, 72, "8 \x8C\x8E 9 \x93\xFA", f40, 0);  // 9 bytes
        plat::DrawText(expected, 144, 144, "\x82\xA8\x82\xC2\x82\xA9\x82\xEA\x82\xB3\x82\xDC\x82\xC5\x82\xB5\x82\xBD", f25, 0);
        plat::DrawText(expected, 172, 192, "-3 \x81\x7E 500 \x81\x81    -1500 \x89\x7E", f14, 0);  // 24 bytes
        plat::DrawText(expected, b.x, 224, b.line, f14, 0);
        plat::DrawText(expected, 172, 256, "\x82\x72\x82\x62\x82\x6E\x82\x71\x82\x64      98000 \x89\x7E", f14, 0);
        for (int y = 0; y < 288; ++y) {
            for (int x = 0; x < 512; ++x) ASSERT_EQ(BackgroundSurface.At(x, y), expected.At(x, y)) << x << "," << y;
        }
    }
}

// While the tally counts, only its takings and score lines are drawn again and copied to the
// window; every tick the background and the window are what drawing the whole card anew and
// copying all of it gives (the second run: the background is marked as written before every
// tick, so the tally cannot trust what it drew there).
TEST_F(DayTest, WhileTheTallyCountsOnlyItsChangedLinesAreDrawnAndCopied) {
    struct Frames {
        std::vector<plat::PixelStore> background, window;
        std::vector<std::vector<plat::Rect>> noted;
    };
    auto play = [&](bool whole) {
        Restart();
        StartOn(4);
        G.Score = 100000 + 30000;
        G.TallyScore = 100000;
        G.DayTakings = 30000;
        G.BonusKind = -999;
        EndDay();
        TickUntilScene(DayTally);
        Frames f;
        for (int t = 0; t < 80 && G.CurrentScene == DayTally; ++t) {
            if (whole) BackgroundSurface.MarkWritten();
            plat::ClearWindowChanges();
            sim->Tick();
            if (G.CurrentScene != DayTally) break;
            f.background.emplace_back(BackgroundSurface.pixels.begin(), BackgroundSurface.pixels.begin() + 512 * 288);
            f.window.push_back(plat::Window().pixels);
            const plat::WindowChanges& c = plat::ChangedOnWindow();
            f.noted.emplace_back(c.rects, c.rects + c.count);
        }
        return f;
    };
    const Frames counted = play(false);
    const Frames drawnWhole = play(true);
    ASSERT_EQ(counted.window.size(), drawnWhole.window.size());
    ASSERT_GE(counted.window.size(), 60u);
    for (size_t t = 0; t < counted.window.size(); ++t) {
        ASSERT_TRUE(counted.background[t] == drawnWhole.background[t]) << "tick " << t;
        ASSERT_TRUE(counted.window[t] == drawnWhole.window[t]) << "tick " << t;
        ASSERT_TRUE(counted.window[t] == counted.background[t]) << "tick " << t;
    }
    // From the second counting tick on, what is copied lies in the takings' and the score's rows.
    for (size_t t = 12; t + 1 < counted.noted.size(); ++t) {
        ASSERT_FALSE(counted.noted[t].empty()) << "tick " << t;
        for (const plat::Rect& r : counted.noted[t])
            EXPECT_TRUE((r.y >= 192 && r.y + r.h <= 206) || (r.y >= 256 && r.y + r.h <= 270))
                << "tick " << t << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST_F(DayTest, AKeyDuringTheTallySkipsToTheNextDay) {
    StartOn(7);
    G.DayTakings = 30000;
    EndDay();
    TickUntilScene(DayTally);
    for (int t = 0; t < 15; ++t) sim->Tick();
    sim->Deliver(Key(plat::vk::Return));
    EXPECT_EQ(G.CurrentScene, DayIntro);
    EXPECT_EQ(G.CurrentDay, 8);
}

TEST_F(DayTest, AfterTheTallyOfTheLastDayComesTheEndingNotAnotherDay) {
    const struct {
        int day;
        bool ctrlN, key;
    } cases[] = {{31, false, false}, {31, false, true}, {12, true, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE("day " + std::to_string(k.day) + (k.ctrlN ? " Ctrl+N" : "") + (k.key ? " key" : ""));
        Restart();
        testing_support::WriteFile(dir / "Ending2.txt", "the end\n");
        StartOn(k.day);
        if (k.ctrlN) {
            plat::ScriptEvent e;
            e.kind = plat::ScriptEvent::Command;
            e.a = plat::cmd::CtrlN;
            sim->Deliver(e);
        }
        EXPECT_EQ(G.LastDay, k.ctrlN ? k.day : 31);
        TickUntilScene(DayTally);
        log().clear();
        if (k.key) {
            sim->Tick();
            sim->Deliver(Key(plat::vk::Space));
        } else {
            for (int t = 0; t < 100 && G.CurrentDay == k.day; ++t) sim->Tick();
        }
        EXPECT_EQ(G.CurrentDay, k.day + 1);
        EXPECT_EQ(G.CurrentScene, EndingScreen);
        EXPECT_EQ(Count("KAN.WAV"), 0);  // no day start
        EXPECT_EQ(Count("FileOpenError[DAT"), 0);
        EXPECT_FALSE(sim->exited());
    }
}

TEST_F(DayTest, AMissingDayFileEndsTheProgramWhenItsDayStarts) {
    std::remove((dir / "Dat2.dat").c_str());
    StartOn(1);
    EndDay();
    for (int t = 0; t < 200 && !sim->exited(); ++t) sim->Tick();
    EXPECT_TRUE(sim->exited());
    EXPECT_EQ(sim->exitCode(), 0);
    EXPECT_NE(Find("message FileOpenError[DAT2.DAT]"), -1);
}

}  // namespace
