// The desktop's idle warm-up (plat::WarmUpWhileIdle) may only make draws faster: the same run,
// from the title through the story, day 1 and its tally to day 2's card, with the warm-up done
// between every two ticks and without it, draws the same window after every tick, leaves the
// same surfaces and state at every scene switch and logs the same lines. Both runs start from a
// cold text layer (its faces closed, its glyphs dropped).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/pictures.h"
#include "platform/warm_up.h"
#include "shell/game_state.h"
#include "scene_record.h"
#include "sim/simulation.h"

namespace {

using testing_support::Hash;

struct WarmRun {
    std::vector<uint64_t> frames;      // the window after every tick
    std::vector<std::string> switches;  // at every scene switch: the surfaces' hashes and the state dump
    std::vector<std::string> log;
    int warmSteps = 0;
};

WarmRun Play(bool warm) {
    plat::ForgetTextCaches();
    WarmRun run;
    soak::Bot bot(1, testing_support::BotWithoutPauseMenu());
    Simulation sim(KELPO_DATA_DIR);
    int scene = -1;
    bool secondCard = false;
    sim.Start();
    for (int t = 0; t < 20000 && !sim.exited(); ++t) {
        bot.Act(sim);
        sim.Tick();
        run.frames.push_back(Hash(plat::Window()));
        if (G.CurrentScene != scene) {
            scene = G.CurrentScene;
            run.switches.push_back(testing_support::SurfacesAndState());
        }
        if (secondCard) break;
        secondCard = G.CurrentDay == 2 && G.CurrentScene == DayIntro;
        // A bounded number of steps between two ticks: the desktop stops at its next tick too.
        for (int i = 0; warm && i < 200 && plat::WarmUpWhileIdle(); ++i) run.warmSteps += 1;
    }
    run.log = sim.backend().log;
    EXPECT_TRUE(secondCard) << "the run never reached day 2's card";
    return run;
}

TEST(WarmUp, ChangesNothingThatTheGameDrawsOrDoes) {
    const WarmRun cold = Play(false);
    const WarmRun warm = Play(true);
    EXPECT_GT(warm.warmSteps, 20);  // the warm-up had work to do
    ASSERT_EQ(cold.frames.size(), warm.frames.size());
    for (size_t i = 0; i < cold.frames.size(); ++i) ASSERT_EQ(cold.frames[i], warm.frames[i]) << "after tick " << i + 1;
    ASSERT_EQ(cold.switches.size(), warm.switches.size());
    for (size_t i = 0; i < cold.switches.size(); ++i) EXPECT_EQ(cold.switches[i], warm.switches[i]) << "switch " << i;
    EXPECT_EQ(cold.log, warm.log);
}

}  // namespace
