// The real window presents only the rectangles that the drawing functions noted as changed
// (plat::ChangedOnWindow), so any pixel of the window that changes outside them would stay
// wrong on the screen until the next expose. A whole month is played headless by the soak bot
// (seed 2: the title, the story, every kind of day, the pause menu, exposes, game over, the bonus
// game, the ending), and after every tick and every answer of the bot each pixel that differs
// from the frame before must lie inside a noted rectangle.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "../soak/bot.h"
#include "shell/game_state.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

struct Checker {
    plat::Surface previous{plat::kClientWidth, plat::kClientHeight, 0};
    long looks = 0;        // frames compared
    long unchanged = 0;    // of them, those with nothing noted
    long faults = 0;       // pixels changed outside every noted rectangle
    std::string firstFault;

    bool Covered(int x, int y) const {
        const plat::WindowChanges& c = plat::ChangedOnWindow();
        for (int i = 0; i < c.count; ++i) {
            const plat::Rect& r = c.rects[i];
            if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return true;
        }
        return false;
    }

    // Compares the window with the frame before, then takes what was noted as presented.
    void Look(int tick, int scene) {
        const plat::Surface& win = plat::Window();
        ++looks;
        if (!plat::ChangedOnWindow().Any()) ++unchanged;
        for (int y = 0; y < win.height; ++y) {
            uint32_t* before = previous.Row(y);
            const uint32_t* now = win.Row(y);
            if (std::memcmp(before, now, size_t(win.width) * sizeof(uint32_t)) == 0) continue;
            for (int x = 0; x < win.width; ++x) {
                if (before[x] == now[x] || Covered(x, y)) continue;
                if (faults++ == 0)
                    firstFault = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") changed unnoted at tick " +
                                 std::to_string(tick) + " in scene " + std::to_string(scene);
            }
            std::memcpy(before, now, size_t(win.width) * sizeof(uint32_t));
        }
        plat::ClearWindowChanges();
    }
};

TEST(WindowChanges, EveryPixelThatChangesOnTheWindowIsNotedThroughAWholeMonth) {
    testing_support::TempDir work;
    const std::string data = work / "data";
    fs::copy(KELPO_DATA_DIR, data, fs::copy_options::recursive);

    soak::Bot bot(2);
    Simulation sim(data);
    Checker check;
    plat::ClearWindowChanges();
    std::memcpy(check.previous.pixels.data(), plat::Window().pixels.data(),
                check.previous.pixels.size() * sizeof(uint32_t));
    auto answer = [&]() {
        const long before = bot.sent();
        bot.Act(sim);
        if (bot.sent() != before) check.Look(sim.ticks(), G.CurrentScene);
    };

    sim.Start();
    check.Look(0, G.CurrentScene);
    answer();
    bool endingSeen = false;
    while (!sim.exited() && sim.ticks() < 1'000'000) {
        sim.Tick();
        check.Look(sim.ticks(), G.CurrentScene);
        if (G.CurrentScene == EndingScreen) endingSeen = true;
        if (endingSeen && G.CurrentScene == TitleMenu) break;
        answer();
    }
    EXPECT_TRUE(endingSeen) << "the bot did not get through the month";
    EXPECT_EQ(check.faults, 0) << check.firstFault;
    // Many ticks draw nothing at all (the menu waiting, the day card, the hold after the story):
    // those are the ones the real window no longer presents.
    EXPECT_GT(check.unchanged, 0);
    std::printf("%ld frames looked at, %ld with nothing noted\n", check.looks, check.unchanged);
}

}  // namespace
