// The Japanese story and both Japanese endings, frame for frame: every window the scrolling text
// shows, from its first tick to the scene after it, is hashed in stretches of 25 ticks (one
// line each) and compared with a reference recorded from an earlier build. The month's
// reference only sees the first stretch of the story, as the soak bot skips it; this sees every
// line of the three texts, so a change to how the scroll sets its lines (the English edition's
// proportional setting) cannot move a pixel of the Japanese game.
//
// A change that alters the Japanese scroll on purpose records the reference again, in the same
// commit, and says so in its message:
//
//     KELPO_RECORD_REFERENCE=1 build/release/tests/kelpo_scenario_tests --gtest_filter='ScrollReference.*'
//
// which rewrites tests/fixtures/scroll-reference.txt from the build's data directory.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screens/ending.h"
#include "screens/title.h"
#include "shell/game_state.h"
#include "shell/scene.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace {

const std::string kReference = std::string(KELPO_FIXTURES_DIR) + "/scroll-reference.txt";

void Mix(uint64_t& h, uint64_t v) {
    h ^= v;
    h *= 0x100000001B3ull;
    h ^= h >> 29;
}

void MixWindow(uint64_t& h) {
    const plat::Surface& s = plat::Window();
    Mix(h, uint64_t(uint32_t(s.width)) << 32 | uint32_t(s.height));
    uint64_t lanes[4] = {h, h + 1, h + 2, h + 3};
    const size_t n = s.pixels.size() / 8 * 8;
    for (size_t i = 0; i < n; i += 8) {
        for (int k = 0; k < 4; ++k) {
            uint64_t v;
            std::memcpy(&v, s.pixels.data() + i + 2 * k, sizeof v);
            lanes[k] = (lanes[k] ^ v) * 0x100000001B3ull;
        }
    }
    for (size_t i = n; i < s.pixels.size(); ++i) Mix(h, s.pixels[i]);
    for (uint64_t lane : lanes) Mix(h, lane);
}

// One text played from its start until its scene is left: a line "NAME LINE frames=HASH" for
// every 25 ticks, then "NAME end TICK scene=N" for the tick the next scene began.
void PlayScroll(const char* name, int32_t score, std::vector<std::string>& out) {
    Simulation sim(KELPO_DATA_DIR, plat::Language::Japanese);
    sim.Start();
    if (score < 0) {
        NewGame();
    } else {
        G.Score = score;
        StartEnding();
    }
    const int scene = G.CurrentScene;
    uint64_t h = 0;
    MixWindow(h);
    int tick = 0;
    char line[128];
    while (G.CurrentScene == scene && !sim.exited() && tick < 10000) {
        sim.Tick();
        ++tick;
        MixWindow(h);
        if (tick % 25 == 0) {
            std::snprintf(line, sizeof line, "%s %d frames=%016" PRIx64, name, tick / 25 - 1, h);
            out.push_back(line);
            h = 0;
        }
    }
    std::snprintf(line, sizeof line, "%s end %d scene=%d frames=%016" PRIx64, name, tick, int(G.CurrentScene), h);
    out.push_back(line);
}

std::vector<std::string> PlayAll() {
    std::vector<std::string> lines;
    PlayScroll("story", -1, lines);
    PlayScroll("ending1", 200000, lines);
    PlayScroll("ending2", 199500, lines);
    return lines;
}

TEST(ScrollReference, TheJapaneseStoryAndEndingsShowTheFramesTheyAlwaysShowed) {
    const std::vector<std::string> now = PlayAll();
    if (std::getenv("KELPO_RECORD_REFERENCE")) {
        std::ofstream out(kReference, std::ios::binary);
        out << "# Every window of the Japanese story and endings (scroll_reference_test.cpp):\n"
               "# NAME LINE frames=HASH for each 25 ticks, NAME end TICK scene=N for the scene after it.\n";
        for (const std::string& l : now) out << l << "\n";
        GTEST_SKIP() << "recorded " << kReference;
    }
    std::vector<std::string> reference;
    for (const std::string& l : testing_support::SplitLines(testing_support::ReadFile(kReference)))
        if (!l.empty() && l[0] != '#') reference.push_back(l);
    ASSERT_EQ(now.size(), reference.size());
    for (size_t i = 0; i < now.size(); ++i) {
        ASSERT_EQ(now[i], reference[i]) << "the first stretch that differs";
    }
}

}  // namespace
