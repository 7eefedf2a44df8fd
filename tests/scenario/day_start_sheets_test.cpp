// Every day start paints the two play sheets, and how their pictures' bytes are held (read into a
// file buffer the warm-up made ready, or into new memory; shared with the sheet that still holds
// them, or read again and given back) may only change how soon. A run from the title through
// day 1, day 2 (whose pictures are not read again), a game over forced in day 2's shop and the
// day after it, played once with the warm-up between every two ticks and once without, draws the
// same window after every tick, leaves the same surfaces and state at every scene switch and
// logs the same lines; and at every day card both sheets hold exactly what they held at the
// first.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/pictures.h"
#include "platform/warm_up.h"
#include "screens/game_over.h"
#include "shell/game_state.h"
#include "scene_record.h"
#include "sim/simulation.h"

namespace {

using testing_support::Hash;

struct DayCard {
    int day;
    bool afterGameOver;
    uint64_t white, black;
};

struct SheetsRun {
    std::vector<uint64_t> frames;       // the window after every tick
    std::vector<std::string> switches;  // at every scene switch: the surfaces' hashes and the state dump
    std::vector<std::string> log;
    std::vector<DayCard> cards;
    long buffersReused = 0;
};

SheetsRun Play(bool warm) {
    plat::ForgetTextCaches();
    plat::ForgetReadyFileBuffers();
    const long reusedBefore = plat::FileBufferCountsNow().reused;
    SheetsRun run;
    soak::Bot bot(3, testing_support::BotWithoutPauseMenu());
    Simulation sim(KELPO_DATA_DIR);
    int scene = -1, shopTicks = 0;
    bool lost = false;
    sim.Start();
    for (int t = 0; t < 40000 && !sim.exited(); ++t) {
        bot.Act(sim);
        sim.Tick();
        run.frames.push_back(Hash(plat::Window()));
        if (G.CurrentScene != scene) {
            scene = G.CurrentScene;
            run.switches.push_back(testing_support::SurfacesAndState());
            if (scene == DayIntro) run.cards.push_back({G.CurrentDay, lost, Hash(WhiteSheet), Hash(BlackSheet)});
        }
        if (run.cards.size() == 3 && run.cards.back().afterGameOver) break;
        // Day 2's shop is lost on purpose a little after it opens: the game over picture goes
        // into WhiteSheet over the shop sheet, and the next day start loads the shop's pair again.
        if (!lost && G.CurrentDay == 2 && G.CurrentScene == ShopPlay && ++shopTicks == 60) {
            EnterGameOver();
            lost = true;
        }
        for (int i = 0; warm && i < 200 && plat::WarmUpWhileIdle(); ++i) {
        }
    }
    run.log = sim.backend().log;
    run.buffersReused = plat::FileBufferCountsNow().reused - reusedBefore;
    plat::ForgetReadyFileBuffers();
    return run;
}

TEST(DayStartSheets, HoldTheSamePicturesAtEveryDayStartHoweverTheirBytesAreKept) {
    const SheetsRun cold = Play(false);
    const SheetsRun warm = Play(true);
    ASSERT_EQ(cold.cards.size(), 3u) << "the run never reached the day after the game over";
    EXPECT_EQ(cold.cards[0].day, 1);
    EXPECT_EQ(cold.cards[1].day, 2);
    EXPECT_TRUE(cold.cards[2].afterGameOver);
    for (const SheetsRun* run : {&cold, &warm}) {
        for (const DayCard& card : run->cards) {
            EXPECT_EQ(card.white, run->cards[0].white) << "WhiteSheet at day " << card.day << "'s card";
            EXPECT_EQ(card.black, run->cards[0].black) << "BlackSheet at day " << card.day << "'s card";
        }
    }
    // The warm run's first day start read both play pictures into buffers made ready for it.
    EXPECT_GE(warm.buffersReused, 2);

    ASSERT_EQ(cold.frames.size(), warm.frames.size());
    for (size_t i = 0; i < cold.frames.size(); ++i) ASSERT_EQ(cold.frames[i], warm.frames[i]) << "after tick " << i + 1;
    ASSERT_EQ(cold.switches.size(), warm.switches.size());
    for (size_t i = 0; i < cold.switches.size(); ++i) EXPECT_EQ(cold.switches[i], warm.switches[i]) << "switch " << i;
    EXPECT_EQ(cold.log, warm.log);
}

}  // namespace
