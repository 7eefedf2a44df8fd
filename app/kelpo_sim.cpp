// kelpo-sim: the game's own code on the headless backend, as fast as it can run. See --help.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "continue_game.h"
#include "data_directory.h"
#include "media/pictures.h"
#include "platform/png.h"
#include "shell/state_dump.h"
#include "sim/simulation.h"

namespace {

// Turns the command line into one headless run of the game and an exit status. The arguments are
// parsed first, then the data directory is chosen, the script read and the log opened, so a
// mistake in any of them ends the program before a Simulation exists. The Simulation makes the
// data directory its working directory, which is why paths written to later are made absolute
// beforehand. The game is then started one of two ways and run with the script's events, a
// callback writing the shots and states due at each tick.
const char kUsage[] =
    "usage: kelpo-sim [--data DIR] [--lang en] [--script FILE] [--ticks N]\n"
    "                 [--start-day D | --continue] [--shot T:FILE.png]...\n"
    "                 [--state T:FILE]... [--log FILE]\n"
    "\n"
    "Runs the game headless: the first paint, then N ticks (default 0), one tick per timer\n"
    "message whatever period the scene asks for, delivering the script's events at their ticks.\n"
    "\n"
    "  --data DIR        the data directory (default: the build's data directory for the\n"
    "                    build's own kelpo-sim, else the installed one when it is there,\n"
    "                    %s, else .)\n"
    "  --lang ja|en      the language of the game's texts and pictures (default ja, whatever\n"
    "                    the locale: runs are the same on every machine)\n"
    "  --script FILE     events, one a line: T key-down CODE | T key-up CODE | T command ID |\n"
    "                    T mouse-move X Y | T left-click X Y | T right-click X Y | T paint |\n"
    "                    T clock YYYY-MM-DD HH:MM   ('#' starts a comment; an event at T arrives\n"
    "                    after tick T, before tick T + 1)\n"
    "  --ticks N         ticks to run\n"
    "  --start-day D     reset score and strikes as a new game does and start day D right after\n"
    "                    the first paint (a test shortcut)\n"
    "  --continue        load the saved game, SaveData.txt of the data directory, right after\n"
    "                    the first paint, as the pause menu's LOAD DATA does (kelpo --continue);\n"
    "                    without a saved game, a message and exit status 2\n"
    "  --shot T:FILE     write the window as a 512 x 288 PNG after tick T and its events\n"
    "                    (T = 0: after the first paint); may be repeated\n"
    "  --state T:FILE    write the state dump then; may be repeated\n"
    "  --log FILE        write one line per effect: T media COMMAND | T message TEXT |\n"
    "                    T scene N | T help | T exit CODE\n"
    "  --help, --version\n"
    "\n"
    "Exit status 0 when the run ended (ticks done, or the game ended itself); 1 when a shot,\n"
    "a state or the log could not be written whole, or memory ran out; 2 for bad arguments,\n"
    "an unreadable script, a data directory that cannot be entered, a log that cannot be\n"
    "opened, or --continue without a saved game.\n";

// Returns 2 so that a caller can report and leave in one statement. It serves whatever stops a run
// from starting; an output that fails during the run sets the status to 1 instead.
int Fail(const std::string& what) {
    std::fprintf(stderr, "kelpo-sim: %s\n", what.c_str());
    return 2;
}

// Takes 0 to 1000000000, a range that fits an int, so the cast loses nothing. The whole text must
// be used up: "12x" stops strtol at the x and is refused. Empty text needs its own test, because
// there the end pointer already stands on the terminator. `out` is left alone on failure.
bool ParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || errno != 0 || v < 0 || v > 1000000000) return false;
    out = int(v);
    return true;
}

// Splits at the first colon, so later ones belong to the file name: "60:a:b.png" gives t = 60 and
// the file "a:b.png". `file` may be changed even when the answer is false.
bool ParseAt(const std::string& s, int& t, std::string& file) {
    const size_t colon = s.find(':');
    if (colon == std::string::npos) return false;
    file = s.substr(colon + 1);
    return !file.empty() && ParseInt(s.substr(0, colon), t);
}

// Resolves against the working directory of the moment, so it must be called before the simulation
// changes it. The file need not exist yet.
std::string Absolute(const std::string& path) {
    std::error_code ec;
    auto p = std::filesystem::absolute(path, ec);
    return ec ? path : p.string();
}

// Reads the whole script file. A directory is no script (it would read as an empty one), and a
// read that fails part-way is not a shorter script. A pipe is taken: a script may come from
// another program.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    // With an error code a path that does not exist simply counts as no directory, and fopen below
    // then gives the reason.
    if (std::filesystem::is_directory(path, ec)) {
        error = "the script " + path + " is a directory";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    char buffer[65536];
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    // Kept before fclose, which may change errno.
    const int readErrno = errno;
    std::fclose(f);
    if (failed) {
        error = "cannot read the script " + path + ": " + std::strerror(readErrno);
        return false;
    }
    return true;
}

int RunSimulator(int argc, char** argv) {
    std::string dataDir, scriptPath, logPath;
    int ticks = 0, startDay = 0;
    bool continueGame = false;
    plat::Language language = plat::Language::Japanese;
    // Multimaps, because one tick may have several files; those of one tick keep the order of the
    // command line.
    std::multimap<int, std::string> shots, states;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps `i` past the value so the loop does not read it as an option. Whatever follows is
        // taken, even another option: "--log --ticks 5" names the log "--ticks" and then fails on
        // "5".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // The usage text is a format string: its one %s receives the installed directory, and
            // a literal percent sign added to it would have to be doubled.
            std::printf(kUsage, kInstalledData);
            return 0;
        } else if (arg == "--version") {
            std::printf("kelpo-sim %s\n", KELPO_VERSION);
            return 0;
        } else if (arg == "--data") {
            if (!value(dataDir)) return Fail("--data needs a directory");
        } else if (arg == "--lang") {
            if (!value(v) || (v != "ja" && v != "en")) return Fail("--lang needs ja or en");
            language = v == "en" ? plat::Language::English : plat::Language::Japanese;
        } else if (arg == "--script") {
            if (!value(scriptPath)) return Fail("--script needs a file");
        } else if (arg == "--log") {
            if (!value(logPath)) return Fail("--log needs a file");
        } else if (arg == "--ticks") {
            if (!value(v) || !ParseInt(v, ticks)) return Fail("--ticks needs a number of ticks");
        } else if (arg == "--start-day") {
            // ParseInt lets 0 through, but here 0 is kept to mean that no day was asked for.
            if (!value(v) || !ParseInt(v, startDay) || startDay < 1) return Fail("--start-day needs a day from 1");
        } else if (arg == "--continue") {
            continueGame = true;
        } else if (arg == "--shot" || arg == "--state") {
            int t = 0;
            std::string file;
            if (!value(v) || !ParseAt(v, t, file)) return Fail(arg + " needs T:FILE");
            (arg == "--shot" ? shots : states).emplace(t, Absolute(file));
        } else {
            return Fail("unknown argument '" + arg + "' (see --help)");
        }
    }
    if (continueGame && startDay > 0) return Fail("--continue and --start-day each choose the start: give one");
    dataDir = ChooseDataDirectory(dataDir);
    {
        std::error_code ec;
        if (!std::filesystem::is_directory(dataDir, ec)) return Fail("no data directory " + dataDir);
    }
    std::vector<plat::ScriptEvent> script;
    // Opened by the path as given, so this has to come before the Simulation is constructed.
    if (!scriptPath.empty()) {
        std::string text, error;
        if (!ReadScript(scriptPath, text, error)) return Fail(error);
        if (!plat::ParseEventScript(text, script, error)) return Fail(scriptPath + ": " + error);
    }
    // The log goes to its file line by line as the game runs; nothing of it stays in memory.
    std::FILE* logFile = nullptr;
    if (!logPath.empty()) {
        logPath = Absolute(logPath);
        // Mode "w" empties an existing log at once, even if a check further down ends the run.
        // From here on, each early return has to close the file.
        logFile = std::fopen(logPath.c_str(), "w");
        if (!logFile) return Fail("cannot write the log " + logPath + ": " + std::strerror(errno));
    }

    int status = 0;
    {
        Simulation sim(dataDir, language);
        if (!sim.error().empty()) {
            if (logFile) std::fclose(logFile);
            return Fail(sim.error());
        }
        if (continueGame) {
            // Looked at in the data directory the simulation has entered, before anything runs.
            const ContinueVerdict verdict = JudgeSaveToContinue(CheckSaveFile());
            if (verdict.refused) {
                if (logFile) std::fclose(logFile);
                return Fail(verdict.message);
            }
            // A verdict can carry a message without refusing; it is shown and the run goes on.
            if (!verdict.message.empty()) std::fprintf(stderr, "kelpo-sim: %s\n", verdict.message.c_str());
        }
        sim.backend().keepLog = false;
        sim.backend().logFile = logFile;
        // Runs inside sim.Run and changes `status` by reference. A file that cannot be written
        // does not stop the run or the other files, but the 1 stays.
        auto snapshot = [&](int t) {
            for (auto [it, end] = shots.equal_range(t); it != end; ++it) {
                if (!plat::WritePng(it->second, plat::Window())) {
                    std::fprintf(stderr, "kelpo-sim: cannot write %s\n", it->second.c_str());
                    status = 1;
                }
            }
            for (auto [it, end] = states.equal_range(t); it != end; ++it) {
                std::ofstream out(it->second);
                out << DumpState();
                if (!out) {
                    std::fprintf(stderr, "kelpo-sim: cannot write %s\n", it->second.c_str());
                    status = 1;
                }
            }
        };
        if (continueGame) {
            sim.StartSavedGame();
        } else {
            sim.Start(startDay);
        }
        sim.Run(script, ticks, snapshot);
        // The backend outlives the file, so it must let go of the pointer before fclose makes it
        // invalid.
        sim.backend().logFile = nullptr;
        if (logFile) {
            // Asked before closing, since the stream is gone afterwards. fclose is tested as well
            // because it flushes what is still buffered, and a full disk may show only then.
            const bool written = std::ferror(logFile) == 0;
            if (std::fclose(logFile) != 0 || !written) {
                std::fprintf(stderr, "kelpo-sim: cannot write %s\n", logPath.c_str());
                status = 1;
            }
        }
    }
    return status;
}

}  // namespace

// Running out of memory ends with status 1, not 2. The message is a fixed text given straight to
// fputs, as Fail would need a std::string and so perhaps more memory.
int main(int argc, char** argv) {
    try {
        return RunSimulator(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("kelpo-sim: out of memory\n", stderr);
        return 1;
    }
}
