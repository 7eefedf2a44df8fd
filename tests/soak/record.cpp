// kelpo-record: plays one day with the bot of bot.h (no stray keys, no pause menu) from a day
// start and writes the events it sent as an event script, cut at the tick worth a picture, so that
// `kelpo-sim --start-day D --script FILE --ticks T --shot T:PICTURE.png` shows that moment.
//
// The package's screenshots are made that way from the scripts in packaging/screenshots/; this
// program is what wrote them, and writes them again when the day files or the rules of play
// change (the package build stops with a message when a script no longer reaches its scene).
//
//   kelpo-record --start-day D [--data DIR] [--seed S] --scene N [--hold K] OUT
//       cut K ticks (default 0) after scene N first shows
//   kelpo-record --start-day D [--data DIR] [--seed S] --busiest T OUT
//       cut at the busiest tick of play within the first T ticks: the most customers in the
//       shop, a dish on its way and the player carrying the next one
//
// The tick to shoot at is printed on standard output and written into the script's header, with
// the scene the picture shows (packaging/screenshot.cmake reads both).
//
// --start-day 0 plays from the title as a player would: the menu, a new game, the story, and on
// into day 1 (the end-to-end test of controllers plays such a script on the real window).
#include <stdio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bot.h"
#include "shell/scene.h"

namespace {

const char kUsage[] =
    "usage: kelpo-record --start-day D [--data DIR] [--seed S] --scene N [--hold K] OUT\n"
    "       kelpo-record --start-day D [--data DIR] [--seed S] --busiest T OUT\n"
    "\n"
    "Plays day D with the bot from its day start (D = 0: from the title, through a new game)\n"
    "and writes the events it sent to OUT, cut at K ticks after scene N first shows, or at the\n"
    "busiest tick of play within T ticks. Prints the tick to shoot at.\n";

[[noreturn]] void Usage(const char* what) {
    std::fprintf(stderr, "kelpo-record: %s\n%s", what, kUsage);
    std::exit(2);
}

long Number(int& i, int argc, char** argv) {
    if (i + 1 >= argc) Usage("a number is missing");
    char* end = nullptr;
    const long v = std::strtol(argv[++i], &end, 10);
    if (!*argv[i] || *end || v < 0 || v > 10000000) Usage("not a number");
    return v;
}

// How much a picture of the shop on day `day` shows at this tick: customers inside, those
// showing their order, a dish under way, the player with the next one in hand.
int Busyness(int day) {
    if (G.CurrentScene != ShopPlay || G.CurrentDay != day) return -1;
    int inside = 0, ordering = 0;
    for (const CustomerSlotRecord& c : CustomerSlot) {
        inside += c.state != Empty;
        ordering += c.state == Ordering;
    }
    return 4 * inside + 3 * ordering + 3 * (ThrownDish.state == Sliding) + 2 * (PlayerState.carrying != 0);
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = ".";
#ifdef KELPO_DATA_DIR
    data = KELPO_DATA_DIR;
#endif
    std::string out;
    long startDay = 0, seed = 1, scene = -1, hold = 0, busiest = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--start-day") {
            startDay = Number(i, argc, argv);
        } else if (arg == "--seed") {
            seed = Number(i, argc, argv);
        } else if (arg == "--scene") {
            scene = Number(i, argc, argv);
        } else if (arg == "--hold") {
            hold = Number(i, argc, argv);
        } else if (arg == "--busiest") {
            busiest = Number(i, argc, argv);
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg[0] != '-' && out.empty()) {
            out = arg;
        } else {
            Usage(("unknown argument " + arg).c_str());
        }
    }
    if (startDay < 0 || startDay > 31) Usage("--start-day wants a day from 1 to 31, or 0 for the title");
    if ((scene >= 0) == (busiest > 0)) Usage("give one of --scene and --busiest");
    if (out.empty()) Usage("no output file");

    // The bot writes every event as it sends it; the events are kept in memory and cut at the
    // end, when the tick to shoot at is known.
    char* text = nullptr;
    size_t size = 0;
    FILE* record = open_memstream(&text, &size);
    if (!record) Usage("cannot keep the events");
    soak::BotOptions options;
    options.strayPerMille = 0;
    options.pausePerMille = 0;
    options.loads = false;
    options.record = record;

    int shot = -1;
    {
        soak::Bot bot(uint64_t(seed), options);
        Simulation sim(data);
        sim.Start(int(startDay));
        bot.Act(sim);
        const long limit = busiest > 0 ? busiest : 200000;
        int seenAt = -1, best = -1;
        while (sim.ticks() < limit && !sim.exited()) {
            sim.Tick();
            bot.Act(sim);
            if (busiest > 0) {
                const int b = Busyness(int(startDay));
                if (b > best) {
                    best = b;
                    shot = sim.ticks();
                }
                continue;
            }
            if (seenAt < 0 && G.CurrentScene == scene) seenAt = sim.ticks();
            if (seenAt >= 0 && sim.ticks() >= seenAt + hold) {
                shot = sim.ticks();
                break;
            }
        }
        if (!sim.backend().log.empty()) {
            for (const std::string& line : sim.backend().log) {
                if (line.find(" message ") != std::string::npos) {
                    std::fprintf(stderr, "kelpo-record: the game said: %s\n", line.c_str());
                    return 1;
                }
            }
        }
    }
    std::fclose(record);
    if (shot < 0) {
        std::fprintf(stderr, "kelpo-record: the scene never showed\n");
        return 1;
    }

    FILE* f = std::fopen(out.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "kelpo-record: cannot write %s\n", out.c_str());
        return 1;
    }
    std::fprintf(f, "# Made by: kelpo-record --start-day %ld --seed %ld ", startDay, seed);
    if (busiest > 0) {
        std::fprintf(f, "--busiest %ld\n", busiest);
    } else {
        std::fprintf(f, "--scene %ld --hold %ld\n", scene, hold);
    }
    if (startDay > 0)
        std::fprintf(f, "# Shown by: kelpo-sim --start-day %ld --script THIS --ticks %d --shot %d:PICTURE.png\n",
                     startDay, shot, shot);
    else
        std::fprintf(f, "# Shown by: kelpo-sim --script THIS --ticks %d --shot %d:PICTURE.png\n", shot, shot);
    std::fprintf(f, "# Scene at the shot: %ld\n", busiest > 0 ? long(ShopPlay) : scene);
    // Only the events that arrive before the picture is taken; each line starts with its tick.
    for (const char* line = text; line < text + size;) {
        const char* end = static_cast<const char*>(std::memchr(line, '\n', size_t(text + size - line)));
        const char* next = end ? end + 1 : text + size;
        if (std::atol(line) <= shot) std::fwrite(line, 1, size_t(next - line), f);
        line = next;
    }
    std::free(text);
    if (std::fclose(f) != 0) {
        std::fprintf(stderr, "kelpo-record: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%d\n", shot);
    return 0;
}
