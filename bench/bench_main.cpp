// kelpo_bench: runs the suite and prints one table, every figure beside the floor it is measured
// against in the same run. scripts/bench builds it in Release and runs it under xvfb-run.
//
//   kelpo_bench [--data DIR] [--kelpo PATH] [--bare PATH] [--startup-runs N] [--month-runs N]
//               [--play-rss-kb N] [--soundfont FILE] [--play-rss-mute-kb N]
//               [--large-soundfont FILE] [--play-rss-large-kb N] [--cpu N]
//               [--row 'WHAT|FIGURE|FLOOR|RATIO']... [--baseline-month-tps N --baseline-name NAME
//               [--beside-baseline-month-tps N]]
//               [--quick] [--benchmark_...]
//   kelpo_bench --busiest-shot FILE.png
//   kelpo_bench --digest
//   kelpo_bench --stall-run cold|warm [--whole-month]
//   kelpo_bench --tune-onsets AUDIO.raw PROBE.txt
//   kelpo_bench --render-tunes SOUNDFONT OUTDIR [--runs N] [--synth-rate HZ]
//   kelpo_bench --compare-tunes BEFORE_DIR AFTER_DIR
//
// --kelpo and --bare name the game and bench/bare_sdl for the start-up and memory rows (they
// need a display). --play-rss-kb is the game's peak memory in play with sound (its tunes through
// the soundfont --soundfont FILE), --play-rss-mute-kb the same with --mute, --play-rss-large-kb
// with --large-soundfont FILE; scripts/bench measures them with keys sent from outside. The
// soundfonts also give the sound rows: the tunes' and effects' levels, the music's processor
// time and the game thread's stalls at the media commands (sound_bench.cpp). --row adds a row
// measured outside (the real window's presents and processor time, which scripts/bench measures
// with the game running on its own). --baseline-month-tps is the month's ticks per second of an
// earlier build (NAME, a commit), measured by scripts/bench --baseline in the same run, and
// --beside-baseline-month-tps this build's, measured in turn with it. --cpu
// keeps the game's own cases on one processor. --quick runs each case once and briefly: a smoke
// test, not figures. Other --benchmark_ options go to the benchmark library.
//
// --busiest-shot writes the window in the busiest play, 4 ticks after its set-up, to show what
// that case measures. --digest plays the month once and prints a hash of every frame, of the
// surfaces and the state at every scene switch, and of the media log: a change that must not
// alter a pixel or a behaviour leaves it as it was. --stall-run is one run of the game thread's
// stall measurement (stall_bench.cpp), which the suite runs in processes of their own.
// --tune-onsets prints, for a recording of the real game through SDL's disk audio driver, how
// long after each tune's "play" its first sample came (sound_bench.cpp). --render-tunes writes
// the eight tunes as the game's mixer makes them, with their loudness, digests and processor
// time, and --compare-tunes sets two such renders side by side (sound_bench.cpp): a change to
// the synthesiser's driver is measured with them against the build before it.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench.h"
#include "shell/game_state.h"

namespace {

// The game's timer period at the title (its scenes' ticks come 50 ms apart on the desktop).
constexpr int kFirstPeriodMs = 50;

std::string gDataDir =
#ifdef KELPO_BUILD_DATA_DIR
    KELPO_BUILD_DATA_DIR;
#else
    "data";
#endif

// Keeps the per-iteration real time of every case (the median of its repetitions when there are
// several), and says on stderr what has run.
class CollectingReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.error_occurred) {
                errors[name] = run.error_message;
                std::fprintf(stderr, "  %s: %s\n", name.c_str(), run.error_message.c_str());
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration;
            if (!median && !(single && !seenMedian_[name])) continue;
            if (median) seenMedian_[name] = true;
            double ns = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            const auto per = run.counters.find("ticks_per_iteration");
            if (per != run.counters.end() && per->second.value > 0) ns /= per->second.value;
            nsPerOp[name] = ns;
            for (const auto& [key, counter] : run.counters) counters[name][key] = counter.value;
            if (median || single) std::fprintf(stderr, "  %-24s %12.2f us\n", name.c_str(), ns / 1000.0);
        }
    }
    std::map<std::string, double> nsPerOp;
    std::map<std::string, std::map<std::string, double>> counters;
    std::map<std::string, std::string> errors;

private:
    std::map<std::string, bool> seenMedian_;
};

std::string Micro(double ns) {
    char b[64];
    if (ns >= 1e6) std::snprintf(b, sizeof b, "%.2f ms", ns / 1e6);
    else std::snprintf(b, sizeof b, "%.2f µs", ns / 1e3);
    return b;
}
std::string Ratio(double a, double b) {
    char buf[32];
    if (b <= 0) return "";
    std::snprintf(buf, sizeof buf, a / b < 1 ? "%.2f×" : "%.1f×", a / b);
    return buf;
}
std::string MiB(long kb) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f MiB", double(kb) / 1024.0);
    return b;
}

struct Row {
    std::string what, figure, floor, ratio;
};

void PrintTable(const std::vector<Row>& rows) {
    std::printf("\n| Measurement | Figure | Floor | Ratio |\n|---|---|---|---|\n");
    for (const Row& r : rows)
        std::printf("| %s | %s | %s | %s |\n", r.what.c_str(), r.figure.c_str(), r.floor.c_str(), r.ratio.c_str());
}

const char* SceneName(int scene) {
    static const char* const names[] = {"play",     "title",        "story",    "day card", "tally",
                                        "game over", "open shutter", "close shutter", "explosion", "bonus game",
                                        "bonus title", "pause",     "ending"};
    return scene >= 0 && scene <= 12 ? names[scene] : "?";
}

}  // namespace

const std::string& BenchDataDir() { return gDataDir; }
void SetBenchDataDir(const std::string& dir) { gDataDir = dir; }

int main(int argc, char** argv) {
    std::string kelpo, bare, filter;
    int startupRuns = 10, monthRuns = 3, cpu = -1;
    long playRssKb = 0, playRssMuteKb = 0, playRssLargeKb = 0;
    long idleTitleRssKb = 0, idleTitleRssMuteKb = 0;
    std::string soundfont, largeSoundfont;
    double baselineTps = 0, besideBaselineTps = 0;
    std::string baselineName = "the baseline";
    bool quick = false;
    std::string stallRun;
    bool wholeMonth = false;
    std::vector<std::string> outsideRows;
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kelpo_bench: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--data") SetBenchDataDir(value());
        else if (a == "--kelpo") kelpo = value();
        else if (a == "--bare") bare = value();
        else if (a == "--startup-runs") startupRuns = std::max(1, std::atoi(value().c_str()));
        else if (a == "--month-runs") monthRuns = std::max(0, std::atoi(value().c_str()));
        else if (a == "--play-rss-kb") playRssKb = std::atol(value().c_str());
        else if (a == "--play-rss-mute-kb") playRssMuteKb = std::atol(value().c_str());
        else if (a == "--idle-title-rss-kb") idleTitleRssKb = std::atol(value().c_str());
        else if (a == "--idle-title-rss-mute-kb") idleTitleRssMuteKb = std::atol(value().c_str());
        else if (a == "--soundfont") soundfont = value();
        else if (a == "--row") outsideRows.push_back(value());
        else if (a == "--large-soundfont") largeSoundfont = value();
        else if (a == "--play-rss-large-kb") playRssLargeKb = std::atol(value().c_str());
        else if (a == "--baseline-month-tps") baselineTps = std::atof(value().c_str());
        else if (a == "--beside-baseline-month-tps") besideBaselineTps = std::atof(value().c_str());
        else if (a == "--baseline-name") baselineName = value();
        else if (a == "--quick") quick = true;
        else if (a == "--cpu") cpu = std::atoi(value().c_str());
        else if (a == "--stall-run") stallRun = value();
        else if (a == "--whole-month") wholeMonth = true;
        else if (a == "--tune-onsets") {
            const std::string rawPath = value();
            return TuneOnsetsMain(rawPath, value());
        }
        else if (a == "--render-tunes") {
            const std::string font = value();
            const std::string outDir = value();
            int runs = 1, rate = 44100;
            while (i + 1 < argc && (std::string(argv[i + 1]) == "--runs" || std::string(argv[i + 1]) == "--synth-rate")) {
                const std::string option = argv[++i];
                const int n = std::atoi(value().c_str());
                if (option == "--runs") runs = std::max(1, n);
                else rate = std::clamp(n, 8000, 44100);
            }
            return RenderTunesMain(BenchDataDir(), font, outDir, runs, rate);
        } else if (a == "--compare-tunes") {
            const std::string before = value();
            return CompareTunesMain(before, value());
        }
        else if (a.rfind("--benchmark_filter=", 0) == 0) filter = a.substr(19);
        else if (a == "--digest") {
            const MonthRun m = RunMonth(2000000, true);
            std::printf("month digest %016llx (%ld ticks%s)\n", (unsigned long long)m.digest, m.ticks,
                        m.completed ? "" : ", not finished");
            return m.completed ? 0 : 1;
        } else if (a == "--busiest-shot") {
            const std::string file = value();
            return WriteBusiestShot(file, 4) ? 0 : 1;
        }
        else rest.push_back(argv[i]);
    }
    if (!stallRun.empty()) {
        if (stallRun != "cold" && stallRun != "warm") {
            std::fprintf(stderr, "kelpo_bench: --stall-run takes cold or warm\n");
            return 2;
        }
        return StallRunMain(stallRun == "warm", wholeMonth);
    }
    // Figures are the median of five repetitions of each case; --quick runs each once, briefly.
    static char reps[] = "--benchmark_repetitions=5";
    static char onlyAggregates[] = "--benchmark_report_aggregates_only=true";
    static char shortRun[] = "--benchmark_min_time=0.01";
    if (quick) {
        rest.push_back(shortRun);
        startupRuns = 1;
        monthRuns = 1;
    } else {
        rest.insert(rest.begin() + 1, {reps, onlyAggregates});
    }
    int n = int(rest.size());
    rest.push_back(nullptr);
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 2;

    // The game's own code runs on one thread: with --cpu it stays on that processor, away from
    // the scheduler's moves. Presenting (the GL driver has threads of its own) and the start-up
    // runs (other processes) run where the system puts them.
    cpu_set_t everywhere;
    sched_getaffinity(0, sizeof everywhere, &everywhere);
    if (cpu >= 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) std::fprintf(stderr, "kelpo_bench: cannot keep to cpu %d\n", cpu);
    }
    std::fprintf(stderr, "== timed cases (data: %s%s)\n", BenchDataDir().c_str(),
                 cpu >= 0 ? (", on cpu " + std::to_string(cpu)).c_str() : "");
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter, filter.empty() ? "-Present/" : filter);

    std::fprintf(stderr, "== the whole month, %d run(s)\n", monthRuns);
    std::vector<MonthRun> months;
    for (int i = 0; i < monthRuns; ++i) {
        months.push_back(RunMonth(2000000));
        const MonthRun& m = months.back();
        std::fprintf(stderr, "  %ld ticks in %.3f s%s\n", m.ticks, m.seconds, m.completed ? "" : " (did not finish)");
    }
    // The game thread's stalls, without and with the idle warm-up, each run in a process of its
    // own (on the same processor as the game's own cases: the children inherit it).
    // A run for chosen timed cases only (--benchmark_filter, as scripts/bench times the
    // full-frame copy of two builds in turn) leaves them out.
    StallComparison dayTwo, wholeMonthStalls;
    const int stallRounds = quick ? 1 : 3;
    if (filter.empty()) {
        std::fprintf(stderr, "== the game thread's stalls, cold and warm in turn\n");
        std::string self(4096, '\0');
        const ssize_t selfLength = readlink("/proc/self/exe", self.data(), self.size() - 1);
        self.resize(selfLength > 0 ? size_t(selfLength) : 0);
        dayTwo = MeasureGameStalls(self, false, stallRounds);
        wholeMonthStalls = MeasureGameStalls(self, true, stallRounds);
    }
    sched_setaffinity(0, sizeof everywhere, &everywhere);
    if (filter.empty()) {
        std::fprintf(stderr, "== presenting\n");
        benchmark::RunSpecifiedBenchmarks(&reporter, "Present/");
    }
    std::sort(months.begin(), months.end(), [](const MonthRun& a, const MonthRun& b) { return a.seconds < b.seconds; });
    const MonthRun month = months.empty() ? MonthRun{} : months[months.size() / 2];

    // Start-up and memory, each program with the renderer chosen for it as the game chooses
    // (here: software), and both with --renderer opengl.
    ProcessFigures kelpoStart, bareStart, kelpoGlStart, bareGlStart, kelpoMuteStart;
    const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    if (!kelpo.empty() && !bare.empty() && display) {
        std::fprintf(stderr, "== start-up, %d run(s) each\n", startupRuns);
        const std::map<std::string, std::string> probe = {{"KELPO_STARTUP_PROBE", "1"}, {"SDL_AUDIODRIVER", "dummy"}};
        bareStart = MeasureStartup({bare, "--scale", "3"}, {}, startupRuns);
        kelpoStart = MeasureStartup({kelpo, "--data", BenchDataDir(), "--scale", "3"}, probe, startupRuns);
        bareGlStart = MeasureStartup({bare, "--scale", "3", "--renderer", "opengl"}, {}, startupRuns);
        kelpoGlStart =
            MeasureStartup({kelpo, "--data", BenchDataDir(), "--scale", "3", "--renderer", "opengl"}, probe, startupRuns);
        // The same without sound: the part of the title's memory that is the sound device, the
        // mixer, the synthesiser and the soundfont being read on its thread.
        kelpoMuteStart = MeasureStartup({kelpo, "--data", BenchDataDir(), "--scale", "3", "--mute"}, probe, startupRuns);
        for (const ProcessFigures* f : {&bareStart, &kelpoStart, &bareGlStart, &kelpoGlStart, &kelpoMuteStart})
            if (!f->ok) std::fprintf(stderr, "  %s\n", f->error.c_str());
    }

    SoundFigures sound, largeSound;
    StallFigures stalls, largeStalls;
    if (!soundfont.empty()) {
        std::fprintf(stderr, "== sound through %s\n", soundfont.c_str());
        sound = MeasureSound(BenchDataDir(), soundfont);
        stalls = MeasureStalls(BenchDataDir(), soundfont);
    }
    if (!largeSoundfont.empty() && !quick) {
        std::fprintf(stderr, "== sound through %s\n", largeSoundfont.c_str());
        largeSound = MeasureSound(BenchDataDir(), largeSoundfont);
        largeStalls = MeasureStalls(BenchDataDir(), largeSoundfont);
    }

    // ---- The table ----------------------------------------------------------------------------
    auto& ns = reporter.nsPerOp;
    const double floor = ns.count("FullFrameCopy") ? ns["FullFrameCopy"] : 0;
    const std::string floorName = "full-frame copy";
    std::vector<Row> rows;
    auto timed = [&](const std::string& name, const std::string& what) {
        if (!ns.count(name)) {
            const std::string why = reporter.errors.count(name) ? reporter.errors[name] : "not run";
            rows.push_back({what, why, floorName, ""});
            return;
        }
        rows.push_back({what, Micro(ns[name]), floorName, Ratio(ns[name], floor)});
    };
    rows.push_back({"Full-frame copy of the 512 × 288 window (plat::Blit, the floor)", Micro(floor), "", "1.0×"});
    timed("FullFrameMemcpy", "The same pixels by one memcpy, no surface around them");
    timed("BusiestPlayTick", "One tick of the busiest play (12 seats taken, guest, cockroach, 2 sprays, bomb, dish)");
    {
        const int sprites = int(reporter.counters["RecomposeCrowdedCell"]["sprites"]);
        timed("RecomposeCrowdedCell", "RecomposeCell of the busiest play's most crowded cell (" +
                                          std::to_string(sprites) + " sprites and balloons on the background)");
    }
    timed("StoryTickMean", "Story tick, mean over the whole scroll");
    timed("StoryTickNewLine", "Story tick that writes a new line of text");
    timed("EndingTickMean", "Ending tick, mean over the whole scroll");
    timed("TallyTickCounting", "Tally tick while it counts (the card's 5 lines of text drawn again)");
    timed("DrawTextLine", "DrawText of one 26-byte line of the tally card");
    timed("DayStart", "Day start (day file, day card, both play sheets painted from their pictures)");
    timed("MaskedSprite", "One 32 × 32 sprite through the transparency rule (MaskedBlit)");
    timed("ParseLongestTune", "Read the longest tune, Kelpo3.mid (15 tracks, 24,782 events)");
    timed("ParseTuneAtTheLimits", "Read a tune at the reader's limits (1,024 tracks, 1,000,000 events)");
    timed("ParseManyTrackFile", "Refuse a file of 65,535 tracks and 2,000,000 events (at its 1,025th track)");
    timed("ShutterOpenTickMean", "Opening shutter tick, mean of its moving steps");
    timed("ShutterCloseTickMean", "Closing shutter tick, mean of its moving steps");
    // The two renderers side by side: the software one (the figure) against OpenGL, which here
    // is Mesa's software rasterizer (the floor).
    auto present = [&](const std::string& kind, int scale, const std::string& what) {
        const std::string sw = "Present/" + kind + "/software/" + std::to_string(scale);
        const std::string gl = "Present/" + kind + "/opengl/" + std::to_string(scale);
        const std::string glSetup = PresentSetup.count("opengl") ? PresentSetup["opengl"] : "not run";
        if (!ns.count(sw) || !ns.count(gl)) {
            rows.push_back({what, ns.count(sw) ? Micro(ns[sw]) : "software: not run",
                            ns.count(gl) ? "opengl " + Micro(ns[gl]) : "opengl: " + glSetup, ""});
            return;
        }
        rows.push_back({what + " (OpenGL: " + glSetup + ")", "software " + Micro(ns[sw]), "opengl " + Micro(ns[gl]),
                        Ratio(ns[sw], ns[gl])});
    };
    present("whole", 3, "Present a whole frame at scale 3, SDL's software renderer against OpenGL");
    present("whole", 1, "Present a whole frame at scale 1, SDL's software renderer against OpenGL");
    present("busiest", 3, "Present what one tick of the busiest play changed, at scale 3, software against OpenGL");
    // The busiest play on the real window at scale 3: twenty ticks a second, each ticked and
    // presented.
    if (ns.count("BusiestPlayTick") && ns.count("Present/busiest/software/3")) {
        const double perSecond = 20 * (ns["BusiestPlayTick"] + ns["Present/busiest/software/3"]);
        char fig[64];
        std::snprintf(fig, sizeof fig, "%.1f %% of a core", perSecond / 1e7);
        rows.push_back({"Busiest play at scale 3, 20 ticks a second: its ticks and the presents of their changes "
                        "(software renderer)",
                        fig, "15 % (the goal)", Ratio(perSecond / 1e7, 15)});
    }

    if (month.ticks > 0) {
        const double perTick = month.seconds * 1e9 / double(month.ticks);
        char what[512], fig[128], fl[128];
        std::snprintf(what, sizeof what,
                      "Headless month, title to title, bot at the keys: %ld ticks, days 1–%d%s, %d game overs "
                      "continued, %d dishes served",
                      month.ticks, month.lastDay, month.completed ? " and the ending" : " (NOT finished)",
                      month.gameOvers, month.customersServed);
        std::snprintf(fig, sizeof fig, "%.0f ticks/s (%.2f µs a tick)", double(month.ticks) / month.seconds,
                      perTick / 1000.0);
        std::snprintf(fl, sizeof fl, "%.0f full-frame copies/s", floor > 0 ? 1e9 / floor : 0.0);
        rows.push_back({what, fig, fl, Ratio(perTick, floor)});
        if (baselineTps > 0) {
            // Speed against the build before, so the ratio is ticks per second over ticks per second.
            // With --beside-baseline-month-tps the figure is this build's month played in turn
            // with the baseline's, which a machine whose load changes cannot tilt.
            const double tps = besideBaselineTps > 0 ? besideBaselineTps : double(month.ticks) / month.seconds;
            char bfig[128], bfl[160], bratio[32];
            std::snprintf(bfig, sizeof bfig, "%.0f ticks/s", tps);
            std::snprintf(bfl, sizeof bfl, "%s: %.0f ticks/s", baselineName.c_str(), baselineTps);
            std::snprintf(bratio, sizeof bratio, "%.2f× as fast", tps / baselineTps);
            rows.push_back({"Headless month against the build of " + baselineName +
                                (besideBaselineTps > 0 ? " (same month, same bot, medians of runs taken in turn)"
                                                       : " (same month, same bot, same run)"),
                            bfig, bfl, bratio});
        }
    }
    auto stallRow = [&](const std::string& what, const StallComparison& c) {
        if (!filter.empty()) return;
        if (!c.cold.ok || !c.warm.ok) {
            rows.push_back({what, c.warm.ok ? c.cold.error : c.warm.error, "", ""});
            return;
        }
        auto where = [](const StallRun& r) {
            char b[160];
            std::snprintf(b, sizeof b, "%.2f ms (%s ending in the %s, tick %ld; next %.2f ms; %d over 2 ms)", r.longestMs,
                          r.longestWhat.c_str(), SceneName(r.longestScene), r.longestTick, r.secondMs, r.over2Ms);
            return std::string(b);
        };
        rows.push_back({what, "warmed: " + where(c.warm), "cold: " + where(c.cold), Ratio(c.warm.longestMs, c.cold.longestMs)});
    };
    stallRow("Game thread's longest stall, title, story, day 1, its tally and day 2's card (headless, the month's bot, "
             "the idle warm-up called between ticks as the desktop calls it; median of " + std::to_string(stallRounds) +
                 " runs of each, in turn, each in its own process)",
             dayTwo);
    stallRow("The same over the whole month, title to title", wholeMonthStalls);
    if (dayTwo.warm.ok && dayTwo.cold.ok) {
        char fig[96], fl[64];
        std::snprintf(fig, sizeof fig, "longest step %.3f ms; %.1f ms in all", dayTwo.warm.longestWarmStepMs,
                      dayTwo.warm.warmTotalMs);
        rows.push_back({"The idle warm-up (faces, glyphs, the large surfaces' memory), run between ticks", fig,
                        "2 ms (a step's limit)", Ratio(dayTwo.warm.longestWarmStepMs, 2)});
        std::snprintf(fig, sizeof fig, "%s (+%.1f MiB)", MiB(dayTwo.warm.titleRssKb).c_str(),
                      double(dayTwo.warm.titleRssKb - dayTwo.cold.titleRssKb) / 1024.0);
        std::snprintf(fl, sizeof fl, "cold %s", MiB(dayTwo.cold.titleRssKb).c_str());
        rows.push_back({"Resident set of the headless game at the title's menu, the warm-up done", fig, fl,
                        Ratio(double(dayTwo.warm.titleRssKb), double(dayTwo.cold.titleRssKb))});
    }
    auto process = [&](const std::string& what, const ProcessFigures& k, const ProcessFigures& b, bool memory) {
        if (!k.ok || !b.ok) {
            rows.push_back({what, kelpo.empty() ? "not run (no --kelpo)" : !display ? "not run (no display)"
                                                                          : k.ok ? b.error : k.error,
                            "bare SDL", ""});
            return;
        }
        if (memory) {
            rows.push_back({what, MiB(k.peakRssKb), "bare SDL " + MiB(b.peakRssKb),
                            Ratio(double(k.peakRssKb), double(b.peakRssKb))});
        } else {
            // The first title picture is drawn by the first tick, which the game's timer gives one
            // period (50 ms) after the first paint armed it, by design: that is the floor beside
            // bare SDL's one black frame, and the ratio is to the two together.
            char f[64], fb[96];
            std::snprintf(f, sizeof f, "%.1f ms", k.startupMs);
            std::snprintf(fb, sizeof fb, "bare SDL %.1f ms + the first period %d ms", b.startupMs, kFirstPeriodMs);
            rows.push_back({what, f, fb, Ratio(k.startupMs, b.startupMs + kFirstPeriodMs)});
        }
    };
    process("kelpo start-up, exec to the first title picture on screen (median of " + std::to_string(startupRuns) +
                ", Xvfb), renderer as chosen (software)",
            kelpoStart, bareStart, false);
    process("kelpo start-up, the same with --renderer opengl", kelpoGlStart, bareGlStart, false);
    process("kelpo peak memory (RSS) at the first title picture, renderer as chosen (software)", kelpoStart, bareStart,
            true);
    process("kelpo peak memory (RSS) at the first title picture, --renderer opengl", kelpoGlStart, bareGlStart, true);
    process("kelpo peak memory (RSS) at the first title picture, software, --mute (no sound device, synthesiser or "
            "soundfont)",
            kelpoMuteStart, bareStart, true);
    // The title once its tune has played for 30 s (scripts/bench reads it at the end of its idle
    // title): the soundfont's presets and FluidSynth's voices are in by then, and the warm-up done.
    if (idleTitleRssKb > 0 && idleTitleRssMuteKb > 0 && bareStart.ok) {
        char fig[96], fl[96];
        std::snprintf(fig, sizeof fig, "%s (bare + %.1f MiB)", MiB(idleTitleRssKb).c_str(),
                      double(idleTitleRssKb - bareStart.peakRssKb) / 1024.0);
        std::snprintf(fl, sizeof fl, "bare SDL %s; --mute %s (bare + %.1f MiB)", MiB(bareStart.peakRssKb).c_str(),
                      MiB(idleTitleRssMuteKb).c_str(), double(idleTitleRssMuteKb - bareStart.peakRssKb) / 1024.0);
        rows.push_back({"kelpo peak memory (RSS) at the idle title, 30 s from the menu with its tune playing, software, "
                        "scale 3 (dummy audio device)",
                        fig, fl, Ratio(double(idleTitleRssKb), double(bareStart.peakRssKb))});
    }
    // Music against the same run with --mute: what the music costs in memory.
    auto base = [](const std::string& path) { return path.substr(path.find_last_of('/') + 1); };
    auto playRow = [&](long kb, const std::string& font) {
        if (kb <= 0 || playRssMuteKb <= 0) return;
        char fig[64];
        std::snprintf(fig, sizeof fig, "%s (+%.1f MiB)", MiB(kb).c_str(), double(kb - playRssMuteKb) / 1024.0);
        rows.push_back({"kelpo peak memory (RSS), title to 5 s of play, music through " + base(font) +
                            " (dummy audio device)",
                        fig, "--mute " + MiB(playRssMuteKb), Ratio(double(kb), double(playRssMuteKb))});
    };
    playRow(playRssKb, soundfont);
    playRow(playRssLargeKb, largeSoundfont);
    auto stallRows = [&](const StallFigures& st, const std::string& font) {
        if (!st.ok) {
            if (!st.error.empty()) rows.push_back({"Media commands through " + base(font), st.error, "", ""});
            return;
        }
        char a[32], b[32], c[64], d[64];
        std::snprintf(a, sizeof a, "%.2f ms", st.tuneOpenMs);
        std::snprintf(b, sizeof b, "%.3f ms", st.effectPlayMs);
        std::snprintf(c, sizeof c, "SDL_mixer's Mix_LoadMUS %.1f ms", st.mixerTuneOpenMs);
        std::snprintf(d, sizeof d, "search and Mix_LoadWAV %.2f ms", st.mixerEffectPlayMs);
        rows.push_back({"Game thread's longest stall at a tune open (\"close\" and \"open sequencer!\", 8 tunes 3 times, " +
                            base(font) + ")",
                        a, c, Ratio(st.tuneOpenMs, st.mixerTuneOpenMs)});
        std::snprintf(a, sizeof a, "%.3f ms", st.tunePlayMs);
        rows.push_back({"Game thread's longest \"seek\" and \"play\" of a tune (" + base(font) + ")", a, "", ""});
        rows.push_back({"Game thread's longest open and play of an effect that does not stay open, after its first",
                        b, d, Ratio(st.effectPlayMs, st.mixerEffectPlayMs)});
    };
    stallRows(stalls, soundfont);
    stallRows(largeStalls, largeSoundfont);
    auto cpuRow = [&](const SoundFigures& sf, const std::string& font) {
        if (sf.tunes.empty()) return;
        char a[32];
        std::snprintf(a, sizeof a, "%.2f %% of one core", sf.musicCpuPercent);
        rows.push_back({"Processor time of the music (synthesiser and mix, all 8 tunes whole, " + base(font) +
                            ", at most " + std::to_string(sf.mostVoices) + " voices at once)",
                        a, "", ""});
    };
    cpuRow(sound, soundfont);
    cpuRow(largeSound, largeSoundfont);
    for (const std::string& row : outsideRows) {
        Row r;
        std::string* parts[] = {&r.what, &r.figure, &r.floor, &r.ratio};
        size_t at = 0;
        for (std::string* part : parts) {
            const size_t bar = row.find('|', at);
            *part = row.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
        rows.push_back(r);
    }
    PrintTable(rows);

    // The levels of the mix: every tune's loudness over its length and every effect's over its
    // first quarter of a second, as the game plays them at volume 100.
    auto levels = [&](const SoundFigures& sf, const std::string& font) {
        if (!sf.error.empty()) std::printf("\nLevels through %s: %s\n", base(font).c_str(), sf.error.c_str());
        if (sf.tunes.empty()) return;
        double lo = 0, hi = -200;
        std::printf("\n| Tune (%s) | Length | RMS | Peak |\n|---|---|---|---|\n", base(font).c_str());
        for (const TuneLevel& t : sf.tunes) {
            std::printf("| %s | %.1f s | %.1f dBFS | %.1f dBFS |\n", t.file.c_str(), t.seconds, t.rmsDb, t.peakDb);
            lo = std::min(lo, t.rmsDb);
            hi = std::max(hi, t.rmsDb);
        }
        std::printf("\nThe tunes' loudness spans %.1f dB.\n", hi - lo);
    };
    levels(sound, soundfont);
    levels(largeSound, largeSoundfont);
    if (!sound.effects.empty()) {
        std::printf("\n| Effect | RMS, first 0.25 s | Peak |\n|---|---|---|\n");
        for (const EffectLevel& e : sound.effects)
            std::printf("| %s | %.1f dBFS | %.1f dBFS |\n", e.file.c_str(), e.rmsDb, e.peakDb);
    }

    std::printf("\nTicks of the month by scene:");
    for (const auto& [scene, count] : month.ticksPerScene) std::printf(" %s %ld;", SceneName(scene), count);
    std::printf("\n");
    benchmark::Shutdown();
    return month.completed || monthRuns == 0 ? 0 : 1;
}
