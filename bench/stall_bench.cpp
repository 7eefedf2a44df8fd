// The game thread's longest stall over a run, without and with the idle warm-up, each run in a
// process of its own: the text layer's faces and glyphs and the memory the surfaces were given
// stay with the process, so a cold run in the process of a warm one would not be cold.
//
// The run is the headless simulator's, driven by the month's bot (month_run.cpp): the same game
// code and the same platform code (surfaces, pictures, text) as the desktop, with the warm-up
// called between ticks as the desktop's wait calls it. The desktop's own costs at a scene switch
// (the media commands) are the sound rows' (sound_bench.cpp); a run here is the same every time,
// needs no display and no audio device, and its longest stall is where the game's own drawing
// waits.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "bench.h"

namespace {

constexpr int kTimeoutMs = 120000;

// One line that ParseRun reads back.
std::string FormatRun(const StallRun& r) {
    char b[512];
    std::snprintf(b, sizeof b,
                  "stall-run ok %d ticks %ld longest %.4f at %ld scene %d what %s second %.4f over2 %d "
                  "warmstep %.4f warmtotal %.4f titlerss %ld\n",
                  r.ok ? 1 : 0, r.ticks, r.longestMs, r.longestTick, r.longestScene,
                  r.longestWhat.empty() ? "-" : r.longestWhat.c_str(), r.secondMs, r.over2Ms, r.longestWarmStepMs,
                  r.warmTotalMs, r.titleRssKb);
    return b;
}

bool ParseRun(const std::string& text, StallRun& r) {
    const size_t at = text.find("stall-run ");
    if (at == std::string::npos) return false;
    std::istringstream in(text.substr(at));
    std::string word;
    int ok = 0;
    in >> word >> word >> ok >> word >> r.ticks >> word >> r.longestMs >> word >> r.longestTick >> word >>
        r.longestScene >> word >> r.longestWhat >> word >> r.secondMs >> word >> r.over2Ms >> word >>
        r.longestWarmStepMs >> word >> r.warmTotalMs >> word >> r.titleRssKb;
    r.ok = ok == 1 && bool(in);
    return r.ok;
}

StallRun RunChild(const std::string& self, bool warm, bool wholeMonth) {
    StallRun r;
    std::vector<std::string> argv = {self, "--data", BenchDataDir(), "--stall-run", warm ? "warm" : "cold"};
    if (wholeMonth) argv.push_back("--whole-month");
    const ChildOutput child = RunForOutput(argv, nullptr, kTimeoutMs, false);
    if (!child.error.empty()) {
        r.error = child.error;
        return r;
    }
    if (child.timedOut) r.error = "the stall run did not end within 120 s";
    const std::string& text = child.text;
    const int status = child.status;
    if (r.error.empty() && !ParseRun(text, r)) r.error = "the stall run gave no figures (status " + std::to_string(status) + ")";
    return r;
}

// The run with the median longest stall of `runs`.
StallRun Median(std::vector<StallRun> runs) {
    std::sort(runs.begin(), runs.end(), [](const StallRun& a, const StallRun& b) { return a.longestMs < b.longestMs; });
    return runs[runs.size() / 2];
}

}  // namespace

int StallRunMain(bool warm, bool wholeMonth) {
    const StallRun r = RunStalls(warm, wholeMonth);
    if (!r.ok) std::fprintf(stderr, "kelpo_bench: %s\n", r.error.c_str());
    std::fputs(FormatRun(r).c_str(), stdout);
    return r.ok ? 0 : 1;
}

StallComparison MeasureGameStalls(const std::string& self, bool wholeMonth, int rounds) {
    StallComparison c;
    std::vector<StallRun> cold, warm;
    for (int i = 0; i < std::max(1, rounds); ++i) {
        cold.push_back(RunChild(self, false, wholeMonth));
        warm.push_back(RunChild(self, true, wholeMonth));
        if (!cold.back().ok || !warm.back().ok) {
            c.cold = cold.back();
            c.warm = warm.back();
            return c;
        }
    }
    c.cold = Median(cold);
    c.warm = Median(warm);
    return c;
}
