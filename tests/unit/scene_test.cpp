// The scene machine: the dispatch order of the phases, the rule that each flag is read when it
// is tested, and what SetScene arms, turns on and cues for every scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/game_state.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

// Checks the scene machine by swapping the handlers in the global PhaseTable for watchers that
// write their phase number into calls, so that a tick leaves a trace such as 6 7 9 9b. Tests arm
// phases through SetScene or the flags and compare the trace after OnTick, or look at the flags,
// timer period and media commands SetScene left behind. The table, calls and onPhase outlive a
// test, so the fixture resets them for every test and puts the real handlers back afterwards.
std::vector<std::string> calls;
// What the watched handler of a phase does besides being recorded (set per test).
void (*onPhase)(int phase) = nullptr;

// Watch<9, 1> records 9 and Watch<9, 2> records 9b; the template makes a separate function for
// each handler because the table's plain function pointers cannot carry a phase number.
template <int Phase, int Which> void Watch() {
    calls.push_back(std::to_string(Phase) + (Which == 2 ? "b" : ""));
    // Only the first handler calls the hook, so a change made there comes before the second
    // handler of the same entry has its turn.
    if (Which == 1 && onPhase) onPhase(Phase);
}

template <int... I> void InstallWatchers(std::integer_sequence<int, I...>) {
    // This must follow the table's own order, 9 before 8, because entry i gets the watcher of
    // phases[i]; otherwise the trace would name the wrong phase.
    constexpr int phases[] = {6, 7, 9, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    static void (*const first[])() = {Watch<phases[I], 1>...};
    static void (*const second[])() = {Watch<phases[I], 2>...};
    for (int i = 0; i < PhaseCount; ++i) {
        PhaseTable[i].first = first[i];
        // An entry with no second handler keeps its null, so the watchers do not add calls the
        // real table would not make.
        if (PhaseTable[i].second) PhaseTable[i].second = second[i];
    }
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the watchers go in, or TearDown would put watchers back.
        std::copy(std::begin(PhaseTable), std::end(PhaseTable), saved);
        testing_support::MakeSoundFiles(dir.path());
        sim = std::make_unique<Simulation>(dir.path());
        sim->Start();
        InstallWatchers(std::make_integer_sequence<int, PhaseCount>{});
        calls.clear();
        onPhase = nullptr;
        ClearPhaseFlags();
    }
    void TearDown() override {
        std::copy(std::begin(saved), std::end(saved), PhaseTable);
        onPhase = nullptr;
    }
    testing_support::TempDir dir;
    // Declared after dir, so it is destroyed first and its directory outlives it.
    std::unique_ptr<Simulation> sim;
    PhaseEntry saved[PhaseCount];
};

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t j = s.find(' ', i);
        if (j == std::string::npos) j = s.size();
        out.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

TEST_F(SceneTest, AllPhasesRunInTheFixedOrderWithPhaseNineBeforeEight) {
    for (int32_t& f : G.PhaseFlags) f = 1;
    OnTick();
    EXPECT_EQ(calls, Split("6 7 9 9b 8 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 24b"));
}

TEST_F(SceneTest, ShopPlayRunsItsEightPhasesInOrderEveryTick) {
    SetScene(ShopPlay);
    OnTick();
    // The trace is not emptied between ticks; the second half shows that running a phase leaves
    // its flag up.
    OnTick();
    EXPECT_EQ(calls, Split("6 7 9 9b 8 10 11 19 24 24b 6 7 9 9b 8 10 11 19 24 24b"));
}

TEST_F(SceneTest, OnlyAFlagOfExactlyOneRuns) {
    // 2 and -1 are both nonzero, so a plain truth test would wrongly add 12 and 13 to the trace.
    PhaseFlag(TitlePhase) = 2;
    PhaseFlag(StoryPhase) = -1;
    PhaseFlag(TallyPhase) = 1;
    OnTick();
    EXPECT_EQ(calls, Split("15"));
}

TEST_F(SceneTest, ASceneSwitchStopsLaterOldPhasesAndRunsLaterNewOnesInTheSameTick) {
    SetScene(ShopPlay);
    // The customers end the day: the closing shutter (18) comes later in the order and runs at
    // once; the rest of play does not, except the guest, whose phase tested its flag already.
    onPhase = [](int phase) {
        if (phase == 9) {
            // SetScene leaves old flags up, so without this 8, 10, 11, 19 and 24 would still run
            // in this tick.
            ClearPhaseFlags();
            SetScene(ShutterClose);
        }
    };
    OnTick();
    EXPECT_EQ(calls, Split("6 7 9 9b 18"));
}

TEST_F(SceneTest, ANewPhaseEarlierInTheOrderWaitsForTheNextTick) {
    SetScene(DayTally);
    onPhase = [](int phase) {
        if (phase == 15) {
            ClearPhaseFlags();
            SetScene(DayIntro);  // flag 14 comes before 15
        }
    };
    OnTick();
    EXPECT_EQ(calls, Split("15"));
    onPhase = nullptr;
    OnTick();
    EXPECT_EQ(calls, Split("15 14"));
}

TEST_F(SceneTest, TheCockroachPhaseRunsBothHandlersEvenWhenTheFirstClearsTheFlag) {
    SetScene(ShopPlay);
    onPhase = [](int phase) {
        if (phase == 24) ClearPhaseFlags();
    };
    OnTick();
    EXPECT_EQ(calls.back(), "24b");
}

// The digits go by phase number, not dispatch order: ShopPlay's ones at places 0 to 5, 13 and 18
// are phases 6 to 11, 19 and 24.
struct SceneCase {
    int scene;
    const char* flags;  // phases 6..24, one digit each
    int period;         // with SlowTick 1
    std::vector<std::string> media;
};

TEST_F(SceneTest, SetSceneArmsTurnsOnAndCuesAsEachSceneAsks) {
    const std::vector<SceneCase> cases = {
        {ShopPlay, "1111110000000100001", 50, {"seek BgmMidi to 0", "play BgmMidi"}},
        {TitleMenu, "0000001000000000000", 50, {}},
        {StoryScreen, "0000000100000000000", 100,
         {"close BgmMidi", "open sequencer!DIR/KELPO5.MID alias BgmMidi", "seek BgmMidi to 0", "play BgmMidi"}},
        {DayIntro, "0000000010000000000", 50, {"seek BgmMidi to 0"}},
        {DayTally, "0000000001000000000", 50, {"seek BgmMidi to 0"}},
        {GameOver, "0000000000100000000", 50, {"seek BgmMidi to 0"}},
        {ShutterOpen, "0000000000010000000", 50, {"seek BgmMidi to 0"}},
        {ShutterClose, "0000000000001000000", 50, {"seek BgmMidi to 0"}},
        {Explosion, "0000000000000010000", 50, {"seek BgmMidi to 0"}},
        {MelonGame, "0000000000000001000", 50,
         {"close BgmMidi", "open sequencer!DIR/KELPO2.MID alias BgmMidi", "seek BgmMidi to 0", "play BgmMidi"}},
        {MelonTitle, "0000000000000000100", 50, {"seek BgmMidi to 0"}},
        {PauseMenu, "0000000000000000000", 50, {}},
        {EndingScreen, "0000000000000000010", 100, {"seek BgmMidi to 0"}},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        ClearPhaseFlags();
        // Leaves only this scene's commands in the log to compare.
        sim->backend().log.clear();
        SetScene(c.scene);
        std::string flags;
        for (int32_t f : G.PhaseFlags) flags += char('0' + f);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(G.CurrentScene, c.scene);
        EXPECT_EQ(sim->backend().timerPeriod, c.period);
        std::vector<std::string> media;
        for (const std::string& line : sim->backend().log) {
            if (line.rfind("0 media ", 0) == 0) media.push_back(line.substr(8));
        }
        std::vector<std::string> expected;
        std::string dataDir = G.DataDirectory;
        // The expected commands have their own slash after DIR, so the directory's last character
        // goes: /tmp/x/ becomes /tmp/x, and DIR/KELPO5.MID becomes /tmp/x/KELPO5.MID.
        dataDir.pop_back();
        for (std::string m : c.media) {
            if (size_t at = m.find("DIR"); at != std::string::npos) m.replace(at, 3, dataDir);
            expected.push_back(m);
        }
        EXPECT_EQ(media, expected);
    }
}

TEST_F(SceneTest, TheFastTimerIsAskedForOnlyWithoutSlowTickAndNeverForStoryOrEnding) {
    G.SlowTick = 0;
    SetScene(DayIntro);
    EXPECT_EQ(sim->backend().timerPeriod, 1);
    SetScene(StoryScreen);
    EXPECT_EQ(sim->backend().timerPeriod, 100);
    SetScene(EndingScreen);
    EXPECT_EQ(sim->backend().timerPeriod, 100);
}

TEST_F(SceneTest, SetSceneDoesNotClearTheOldScenesFlags) {
    SetScene(TitleMenu);
    SetScene(DayIntro);
    EXPECT_EQ(PhaseFlag(TitlePhase), 1);
    EXPECT_EQ(PhaseFlag(DayIntroPhase), 1);
}

}  // namespace
