// The simulator's own running: its log streamed to a file keeps nothing in memory however long
// the run, and gives the very lines the tests read from memory; a data directory it cannot
// enter runs nothing at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "live_heap.h"
#include "platform/event_script.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using plat::ScriptEvent;

const std::string kData = KELPO_DATA_DIR;

// A day, and the pause menu opened and closed every other tick from tick 100 on: each toggle
// logs a scene switch and media commands, so the log grows at every step.
std::vector<ScriptEvent> PauseToggles(int ticks) {
    std::vector<ScriptEvent> script;
    for (int t = 100; t < ticks; t += 2) script.push_back({t, ScriptEvent::Command, plat::cmd::Escape});
    return script;
}

long FileSize(std::FILE* f) {
    std::fflush(f);
    return std::ftell(f);
}

// Memory is measured by the allocator's own books at two moments of one run, never by time: from
// tick 5000 to tick 40000 the streamed log grows by most of a megabyte, and the heap by (next
// to) nothing; a log kept in memory would have grown it by more than that.
TEST(SimulatorLog, AStreamedLogKeepsNothingInMemoryHoweverLongTheRun) {
    testing_support::TempDir out;
    std::FILE* file = std::fopen((out / "log").c_str(), "w");
    ASSERT_NE(file, nullptr);
    constexpr int kWarm = 5000, kEnd = 40000;
    const std::vector<ScriptEvent> script = PauseToggles(kEnd);
    size_t heapWarm = 0;
    long bytesWarm = 0;
    {
        Simulation sim(kData);
        ASSERT_EQ(sim.error(), "");
        sim.backend().keepLog = false;
        sim.backend().logFile = file;
        sim.Start(1);
        sim.Run(script, kEnd, [&](int t) {
            if (t != kWarm) return;
            heapWarm = testing_support::LiveHeapBytes();
            bytesWarm = FileSize(file);
        });
        const size_t heapEnd = testing_support::LiveHeapBytes();
        const long bytesEnd = FileSize(file);
        ASSERT_FALSE(sim.exited());
        EXPECT_TRUE(sim.backend().log.empty());
        EXPECT_GT(bytesEnd - bytesWarm, 512L * 1024) << "the run logs this much, or it shows nothing";
        EXPECT_LT(long(heapEnd) - long(heapWarm), 64L * 1024) << "the heap grew from " << heapWarm << " to " << heapEnd;
        sim.backend().logFile = nullptr;
    }
    std::fclose(file);
}

// The same run streamed and kept in memory gives the same lines, in the same order.
TEST(SimulatorLog, TheStreamedLogHoldsTheLinesTheMemoryLogHolds) {
    constexpr int kTicks = 1500;
    const std::vector<ScriptEvent> script = PauseToggles(kTicks);
    std::string kept;
    {
        Simulation sim(kData);
        sim.Start(1);
        sim.Run(script, kTicks);
        for (const std::string& line : sim.backend().log) kept += line + "\n";
    }
    testing_support::TempDir out;
    std::FILE* file = std::fopen((out / "log").c_str(), "w");
    ASSERT_NE(file, nullptr);
    {
        Simulation sim(kData);
        sim.backend().keepLog = false;
        sim.backend().logFile = file;
        sim.Start(1);
        sim.Run(script, kTicks);
        sim.backend().logFile = nullptr;
    }
    std::fclose(file);
    EXPECT_GT(kept.size(), 1000u);
    EXPECT_EQ(testing_support::ReadFile(out / "log"), kept);
}

// A data directory that cannot be made the working directory runs nothing: no first paint, no
// tick, no event, so no file of whatever directory the run was started in is read or written.
TEST(SimulatorDirectory, ADirectoryThatCannotBeEnteredRunsNothing) {
    testing_support::TempDir out;
    testing_support::WriteFile(out / "not-a-directory", "");
    const fs::path before = fs::current_path();
    Simulation sim(out / "not-a-directory");
    EXPECT_NE(sim.error().find("cannot enter the data directory"), std::string::npos) << sim.error();
    EXPECT_EQ(fs::current_path(), before);
    sim.Start(1);
    sim.Run({{0, ScriptEvent::Command, plat::cmd::Escape}}, 10);
    sim.Tick();
    EXPECT_EQ(sim.ticks(), 0);
    EXPECT_TRUE(sim.backend().log.empty());
}

}  // namespace
