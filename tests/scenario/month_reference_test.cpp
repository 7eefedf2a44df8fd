// The exactness check: a whole month played headless by the soak bot (seed 1: it also opens the
// pause menu, saves, loads, asks for help, loses and continues, and plays the bonus game) is
// compared, stretch by stretch, with a reference recorded from an earlier build. A stretch runs
// from one scene switch to the next; for each the reference keeps the tick and scene it starts
// with, a hash of the window after every tick and after every answer of the bot, a hash of the
// four surfaces and of the state dump at the switch, and a hash of the log lines (media commands,
// messages, scenes, help, exit) written during it.
//
// Any change meant to leave the game as it was (speed, presentation, robustness) must pass this
// unchanged. A change that alters pictures, text drawing or behaviour on purpose records the
// reference again, in the same commit, and says so in its message:
//
//     KELPO_RECORD_REFERENCE=1 build/release/tests/kelpo_scenario_tests --gtest_filter='MonthReference.*'
//
// which rewrites tests/fixtures/month-reference.txt from the build's data directory.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../soak/bot.h"
#include "media/pictures.h"
#include "shell/game_state.h"
#include "shell/state_dump.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kReference = std::string(KELPO_FIXTURES_DIR) + "/month-reference.txt";

// A quick 64-bit hash; only equality matters.
void Mix(uint64_t& h, uint64_t v) {
    h ^= v;
    h *= 0x100000001B3ull;
    h ^= h >> 29;
}
// Surfaces are hashed in eight independent lanes of multiply-and-xor, so that the month's
// 110 000 window hashes take seconds rather than half a minute.
void MixSurface(uint64_t& h, const plat::Surface& s) {
    Mix(h, uint64_t(uint32_t(s.width)) << 32 | uint32_t(s.height));
    const uint32_t* p = s.pixels.data();
    const size_t n = s.pixels.size() / 2;
    auto pair = [p](size_t i) {
        uint64_t v;
        std::memcpy(&v, p + 2 * i, sizeof v);
        return v;
    };
    uint64_t lane[8];
    for (int k = 0; k < 8; ++k) lane[k] = h + uint64_t(k) * 0x9E3779B97F4A7C15ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k) lane[k] = (lane[k] ^ pair(i + k)) * 0x100000001B3ull;
    for (; i < n; ++i) lane[0] = (lane[0] ^ pair(i)) * 0x100000001B3ull;
    if (s.pixels.size() % 2) Mix(lane[1], s.pixels.back());
    for (uint64_t v : lane) Mix(h, v);
}
// The game names files by their full path, so the log and the state dump carry the data
// directory; it is a fresh temporary one each run and is hashed as "DATA".
std::string DataDir;
void MixText(uint64_t& h, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!DataDir.empty() && text.compare(i, DataDir.size(), DataDir) == 0) {
            for (char c : std::string("DATA")) Mix(h, uint8_t(c));
            i += DataDir.size() - 1;
            continue;
        }
        Mix(h, uint8_t(text[i]));
    }
    Mix(h, 0x0A);
}

struct Stretch {
    int tick = 0;
    int scene = 0;
    uint64_t frames = 0x9E3779B97F4A7C15ull;
    uint64_t state = 0;
    uint64_t log = 0x2545F4914F6CDD1Dull;

    std::string Line() const {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%d %d frames=%016" PRIx64 " state=%016" PRIx64 " log=%016" PRIx64, tick, scene,
                      frames, state, log);
        return buf;
    }
};

// Plays the month on a copy of the data directory and returns its stretches.
std::vector<Stretch> PlayMonth() {
    testing_support::TempDir work;
    const std::string data = work / "data";
    fs::copy(KELPO_DATA_DIR, data, fs::copy_options::recursive);
    DataDir = fs::canonical(data).string();

    std::vector<Stretch> out;
    soak::Bot bot(1);
    Simulation sim(data);
    size_t logged = 0;
    bool endingSeen = false;
    // Starts a stretch at a scene switch: the surfaces and the state as the switch left them.
    auto begin = [&]() {
        Stretch s;
        s.tick = sim.ticks();
        s.scene = G.CurrentScene;
        s.state = 0;
        for (const plat::Surface* surface : {&BackgroundSurface, &ComposeSurface, &WhiteSheet, &BlackSheet})
            MixSurface(s.state, *surface);
        MixText(s.state, DumpState());
        out.push_back(s);
    };
    // After every tick, and after every answer of the bot that sent events: the window, new log
    // lines, a scene switch.
    auto look = [&]() {
        auto& log = sim.backend().log;
        for (; logged < log.size(); ++logged) MixText(out.back().log, log[logged]);
        if (G.CurrentScene != out.back().scene) begin();
        MixSurface(out.back().frames, plat::Window());
    };
    auto answer = [&]() {
        const long before = bot.sent();
        bot.Act(sim);
        if (bot.sent() != before) look();
    };

    sim.Start();
    begin();
    look();
    answer();
    // A month with the bot's fumbles is some 200 000 ticks; the cap only stops a run gone wrong.
    while (!sim.exited() && sim.ticks() < 1'000'000) {
        sim.Tick();
        look();
        if (G.CurrentScene == EndingScreen) endingSeen = true;
        if (endingSeen && G.CurrentScene == TitleMenu) break;
        answer();
    }
    return out;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(testing_support::ReadFile(path));
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

TEST(MonthReference, WholeMonthDrawsAndBehavesAsRecorded) {
    const std::vector<Stretch> month = PlayMonth();
    ASSERT_GT(month.size(), 100u) << "the bot did not get through the month";
    ASSERT_EQ(month.back().scene, TitleMenu) << "the month did not end at the title";

    if (const char* record = std::getenv("KELPO_RECORD_REFERENCE"); record && *record) {
        FILE* f = std::fopen(kReference.c_str(), "w");
        ASSERT_NE(f, nullptr) << "cannot write " << kReference;
        std::fprintf(f,
                     "# The whole month of tests/scenario/month_reference_test.cpp (soak bot, seed 1):\n"
                     "# tick scene frames=HASH state=HASH log=HASH, one line per scene switch.\n");
        for (const Stretch& s : month) std::fprintf(f, "%s\n", s.Line().c_str());
        std::fclose(f);
        GTEST_SKIP() << "recorded " << month.size() << " stretches into " << kReference;
    }

    const std::vector<std::string> reference = ReadLines(kReference);
    ASSERT_FALSE(reference.empty()) << "no reference in " << kReference;
    for (size_t i = 0; i < month.size() && i < reference.size(); ++i) {
        const std::string got = month[i].Line();
        ASSERT_EQ(got, reference[i]) << "the month first differs in stretch " << i << " (from tick "
                                     << month[i].tick << ", scene " << month[i].scene
                                     << "); replay it with kelpo-soak --seeds 1 and compare";
    }
    EXPECT_EQ(month.size(), reference.size()) << "the month has a different number of scene switches";
}

}  // namespace
