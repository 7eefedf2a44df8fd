// What the scenario tests that compare two runs of one game (with and without a warm-up, say)
// record of each run: a hash of a surface, the four surfaces and the state dump at a scene
// switch, and a bot that never opens the pause menu, whose saves and loads would write the
// build's data directory, whose save file every other test run shares.
#pragma once

#include <cstdint>
#include <string>

#include "../soak/bot.h"
#include "media/pictures.h"
#include "platform/platform.h"
#include "shell/state_dump.h"

namespace testing_support {

inline uint64_t Hash(const plat::Surface& s) {
    uint64_t h = 0xCBF29CE484222325ull ^ (uint64_t(uint32_t(s.width)) << 32 | uint32_t(s.height));
    for (uint32_t p : s.pixels) h = (h ^ p) * 0x100000001B3ull;
    return h;
}

// The hashes of the background, the compose surface and both sheets, then the state dump.
inline std::string SurfacesAndState() {
    std::string s;
    for (const plat::Surface* surface : {&BackgroundSurface, &ComposeSurface, &WhiteSheet, &BlackSheet})
        s += std::to_string(Hash(*surface)) + " ";
    return s + DumpState();
}

inline soak::BotOptions BotWithoutPauseMenu() {
    soak::BotOptions options;
    options.pausePerMille = 0;
    options.loads = false;
    return options;
}

}  // namespace testing_support
