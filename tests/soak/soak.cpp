// kelpo-soak: plays whole months headless, seed after seed, with the bot of bot.h, on a copy of
// the generated data directory, and stops at the first thing a person would call a fault: a
// message box (the generated data is whole, so none should ever show), the program ending by
// itself, a shop day that never ends, or (with --check-memory) a heap that grows by more than 1 MiB
// from the first month to the last. Built with -DKELPO_SANITIZE=ON it also stops at any report of
// AddressSanitizer, UndefinedBehaviorSanitizer or LeakSanitizer.
//
// scripts/soak runs the long form; ctest runs a short one (label scenario). On a fault the events
// the bot sent are kept as an event script, so `kelpo-sim --script` replays the run exactly.
#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "bot.h"
#include "shell/state_dump.h"
#include "sim/simulation.h"

// ---- Counting the heap ------------------------------------------------------------------------

namespace {
uint64_t Allocations = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer its own allocator counts: every malloc, and every operator new on top.
// The two entry points are the sanitizer runtime's own (declared here: the compiler's package
// ships no header for them).
extern "C" {
size_t __sanitizer_get_current_allocated_bytes();
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                              void (*onFree)(const volatile void*));
}
namespace {
void OnMalloc(const volatile void*, size_t) { ++Allocations; }
void OnFree(const volatile void*) {}
[[maybe_unused]] const int kHooks = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
size_t LiveHeapBytes() { return __sanitizer_get_current_allocated_bytes(); }
}  // namespace
#else
// Without it, operator new is replaced to count, and the C library's books give the live bytes.
void* operator new(std::size_t n) {
    ++Allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++Allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
namespace {
// In use from the heap proper plus the large blocks the C library maps on their own.
size_t LiveHeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}
}  // namespace
#endif

namespace {

namespace fs = std::filesystem;

long PeakRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

const char kUsage[] =
    "usage: kelpo-soak [--data DIR] [--seeds N] [--first-seed S] [--months M] [--max-ticks T]\n"
    "                  [--last-day D] [--check-memory] [--keep DIR] [--quiet]\n"
    "\n"
    "Plays M whole months (title to ending; game overs are continued) for each of N seeds,\n"
    "S, S+1, ..., on a copy of the data directory, stopping a seed after T ticks at most\n"
    "(default 400000 a month). With --last-day D the bot presses Ctrl+N on day D, so a month\n"
    "is D days long.\n"
    "Stops at the first message box, exit, shop day without end or (with --check-memory) heap\n"
    "growth of more than 1 MiB between the first and the last month, and keeps the bot's events\n"
    "in DIR (default .) as an event script for kelpo-sim. Exit status 0 when every seed ran\n"
    "clean.\n";

struct Options {
    std::string data;
    int seeds = 3;
    int firstSeed = 1;
    int months = 1;
    long maxTicks = 0;  // 0: 400000 a month
    int lastDay = 0;
    bool checkMemory = false;
    bool quiet = false;
    std::string keep = ".";
};

struct MonthFigures {
    long ticks = 0;
    size_t liveBytes = 0;
    long peakRssKiB = 0;
    uint64_t allocations = 0;
};

// A shop day is over in a few thousand ticks; this many in one stretch of play without a day card,
// tally or title in between means the day can no longer end.
constexpr long kStuckTicks = 100000;

bool CopyData(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) std::fprintf(stderr, "kelpo-soak: cannot copy %s: %s\n", from.c_str(), ec.message().c_str());
    return !ec;
}

// Where a seed's evidence goes: its events are written there as they are sent (so a sanitizer
// that stops the process leaves them behind) and removed when the seed runs clean.
std::string EvidenceBase(const Options& o, int seed) {
    return (fs::path(o.keep) / ("soak-seed-" + std::to_string(seed))).string();
}

// Keeps the rest of what is needed to look at a fault: the state dump and the log's tail.
void KeepEvidence(const Options& o, int seed, Simulation& sim, const std::string& why) {
    const std::string base = EvidenceBase(o, seed);
    if (FILE* f = std::fopen((base + ".state").c_str(), "w")) {
        std::fputs(DumpState().c_str(), f);
        std::fclose(f);
    }
    if (FILE* f = std::fopen((base + ".log").c_str(), "w")) {
        for (const std::string& line : sim.backend().log) std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
    std::fprintf(stderr,
                 "kelpo-soak: seed %d: FAULT after %d ticks: %s\n"
                 "  events: %s.events, state: %s.state, last log lines: %s.log\n"
                 "  replay: kelpo-sim --data COPY_OF_DATA --script %s.events --ticks %d --log replay.log\n",
                 seed, sim.ticks(), why.c_str(), base.c_str(), base.c_str(), base.c_str(), base.c_str(), sim.ticks());
}

// One seed: a fresh copy of the data, a fresh game, the bot, until the months are played.
bool RunSeed(const Options& o, int seed, long& totalTicks, int& totalMonths) {
    std::string pattern = (fs::temp_directory_path() / "kelpo-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "kelpo-soak: cannot make a temporary directory\n");
        return false;
    }
    const std::string work = pattern;
    const std::string data = work + "/data";
    std::error_code ec;
    fs::create_directories(o.keep, ec);
    const std::string events = EvidenceBase(o, seed) + ".events";
    bool ok = CopyData(o.data, data);
    FILE* record = ok ? std::fopen(events.c_str(), "w") : nullptr;
    if (ok && !record) {
        std::fprintf(stderr, "kelpo-soak: cannot write %s\n", events.c_str());
        ok = false;
    }
    if (ok) {
        std::setvbuf(record, nullptr, _IOFBF, 1 << 16);
        soak::BotOptions bo;
        bo.record = record;
        bo.lastDay = o.lastDay;
        soak::Bot bot(uint64_t(seed), bo);
        Simulation sim(data);
        sim.Start();
        bot.Act(sim);

        int months = 0, days = 0, gameOvers = 0, loads = 0, goodEndings = 0;
        int daysBefore = 0, gameOversBefore = 0, loadsBefore = 0;
        int melonGames = 0, explosions = 0, abandoned = 0;
        int previousScene = G.CurrentScene;
        long playStretch = 0;
        size_t scanned = 0;
        MonthFigures first, last;
        uint64_t allocationsAtMonthStart = Allocations;
        long monthStart = 0;
        std::string why;
        // Looks at the game after each tick and after the bot's answer to it (a key can leave a
        // screen before the next tick): the log, the end of the program, the scenes.
        auto look = [&]() {
            auto& log = sim.backend().log;
            for (; scanned < log.size(); ++scanned) {
                const std::string& line = log[scanned];
                if (line.find(" message ") != std::string::npos || line.find(" exit ") != std::string::npos) {
                    why = "the game said: " + line;
                    return;
                }
            }
            if (sim.exited()) {
                why = "the game ended itself with status " + std::to_string(sim.exitCode());
                return;
            }
            // The log grows with every sound; it is kept short (its capacity stays).
            if (log.size() > 4096) {
                log.erase(log.begin(), log.end() - 64);
                scanned = log.size();
            }
            const int scene = G.CurrentScene;
            if (scene == previousScene) return;
            if (scene == DayTally) ++days;
            if (scene == MelonGame) ++melonGames;
            if (scene == Explosion) ++explosions;
            if (scene == TitleMenu && previousScene != EndingScreen) ++abandoned;
            if (scene == Explosion || (scene == GameOver && previousScene != Explosion)) ++gameOvers;
            if (scene == DayIntro && previousScene == PauseMenu) ++loads;
            if (previousScene == EndingScreen && scene == TitleMenu) {
                // The log's lines are the harness's, not the game's: emptied before the heap is
                // measured, so that only the game's own memory is compared month by month.
                log.clear();
                scanned = 0;
                ++months;
                if (G.Score >= G.DailyTarget) ++goodEndings;
                MonthFigures m{sim.ticks() - monthStart, LiveHeapBytes(), PeakRssKiB(), Allocations - allocationsAtMonthStart};
                if (months == 1) first = m;
                last = m;
                if (!o.quiet) {
                    std::printf("seed %d month %d: %ld ticks, %d days, %d game overs, %d loads, score %d; "
                                "heap %zu bytes, peak RSS %ld KiB, %llu allocations\n",
                                seed, months, m.ticks, days - daysBefore, gameOvers - gameOversBefore, loads - loadsBefore,
                                G.Score, m.liveBytes, m.peakRssKiB, (unsigned long long)m.allocations);
                    std::fflush(stdout);
                }
                daysBefore = days;
                gameOversBefore = gameOvers;
                loadsBefore = loads;
                monthStart = sim.ticks();
                allocationsAtMonthStart = Allocations;
            }
            previousScene = scene;
        };
        while (why.empty() && months < o.months && sim.ticks() < o.maxTicks) {
            sim.Tick();
            look();
            if (!why.empty()) break;
            bot.Act(sim);
            look();
            const int scene = G.CurrentScene;
            playStretch = scene == ShopPlay || scene == PauseMenu ? playStretch + 1 : 0;
            if (playStretch > kStuckTicks) {
                why = "a shop day that does not end (" + std::to_string(kStuckTicks) + " ticks of play)";
            }
        }
        std::fflush(record);
        if (why.empty() && months < o.months) {
            why = "only " + std::to_string(months) + " of " + std::to_string(o.months) + " months in " +
                  std::to_string(sim.ticks()) + " ticks";
        }
        // The text drawing keeps each glyph it has rendered, so the heap still grows a little
        // while the story and the endings show characters not seen before (some 100 KiB a
        // month at first, never more than the texts' own characters). A game that kept anything
        // per tick or per day would grow by megabytes a month.
        if (why.empty() && o.checkMemory && months >= 2 && last.liveBytes > first.liveBytes + 1024 * 1024) {
            why = "the heap grew from " + std::to_string(first.liveBytes) + " bytes after the first month to " +
                  std::to_string(last.liveBytes) + " after the last";
        }
        if (!why.empty()) {
            KeepEvidence(o, seed, sim, why);
            ok = false;
        } else {
            std::printf("seed %d: clean: %d months (%d good endings), %d ticks, %d days, %d game overs (%d by a bomb), "
                        "%d games given up, %d loads, %d bonus games\n",
                        seed, months, goodEndings, sim.ticks(), days, gameOvers, explosions, abandoned, loads, melonGames);
        }
        totalTicks += sim.ticks();
        totalMonths += months;
        std::fclose(record);
        if (ok) fs::remove(events, ec);
    }
    fs::remove_all(work, ec);
    return ok;
}

bool ParseNumber(const char* s, long& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!*s || *end || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
#ifdef KELPO_DATA_DIR
    o.data = KELPO_DATA_DIR;
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto number = [&](long& out) {
            if (i + 1 >= argc || !ParseNumber(argv[++i], out)) {
                std::fprintf(stderr, "kelpo-soak: %s wants a number\n%s", arg.c_str(), kUsage);
                std::exit(2);
            }
        };
        long v = 0;
        if (arg == "--data" && i + 1 < argc) {
            o.data = argv[++i];
        } else if (arg == "--keep" && i + 1 < argc) {
            o.keep = argv[++i];
        } else if (arg == "--seeds") {
            number(v);
            o.seeds = int(v);
        } else if (arg == "--first-seed") {
            number(v);
            o.firstSeed = int(v);
        } else if (arg == "--months") {
            number(v);
            o.months = int(v);
        } else if (arg == "--max-ticks") {
            number(o.maxTicks);
        } else if (arg == "--last-day") {
            number(v);
            o.lastDay = int(v);
        } else if (arg == "--check-memory") {
            o.checkMemory = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "kelpo-soak: unknown argument '%s'\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    std::error_code ec;
    if (o.data.empty() || !fs::is_directory(o.data, ec)) {
        std::fprintf(stderr, "kelpo-soak: no data directory (--data DIR)\n");
        return 2;
    }
    if (o.maxTicks == 0) o.maxTicks = 400000L * (o.months > 0 ? o.months : 1);
    o.data = fs::absolute(o.data, ec).string();
    o.keep = fs::absolute(o.keep, ec).string();
    long totalTicks = 0;
    int totalMonths = 0, failed = 0;
    for (int s = o.firstSeed; s < o.firstSeed + o.seeds; ++s) {
        if (!RunSeed(o, s, totalTicks, totalMonths)) ++failed;
    }
    std::printf("kelpo-soak: %d seeds, %d months, %ld ticks, %d faulty; peak RSS %ld KiB\n", o.seeds, totalMonths,
                totalTicks, failed, PeakRssKiB());
    return failed == 0 ? 0 : 1;
}
