// What the parts of the benchmark suite share. bench_main.cpp runs the timed cases of
// play_benchmarks.cpp and present_benchmark.cpp, the month run of month_run.cpp and the process
// measurements of startup.cpp, and prints one table.
#pragma once

#include <cstdint>
#include <map>
#include <vector>
#include <string>

#include "platform/platform.h"

// A program started by the process measurements (startup.cpp, stall_bench.cpp) and read to its
// end: its standard output and exit status, or why it could not be run or was killed after
// `timeoutMs` with no output (`error`, then `text` holds what came before). `env` null: this
// process's environment; `quietStderr` sends its standard error to /dev/null. `startedNs`, when
// given, gets the monotonic time just before the start, for a measurement from there.
struct ChildOutput {
    std::string text;
    int status = 0;
    std::string error;
    bool timedOut = false;
};
ChildOutput RunForOutput(const std::vector<std::string>& argv, const std::vector<std::string>* env, int timeoutMs,
                         bool quietStderr, long long* startedNs = nullptr);

// The generated data directory the game runs on (--data, else the build's data directory).
const std::string& BenchDataDir();
void SetBenchDataDir(const std::string& dir);

// Said by the present benchmark for each renderer ("software", "opengl"): which SDL video driver
// and renderer it presented through, or why it could not run.
extern std::map<std::string, std::string> PresentSetup;

// The window after each of `ticks` ticks of the busiest play, with what the tick noted as
// changed on it: what the real window presents tick after tick in the busiest play.
struct BusiestFrame {
    plat::Surface frame;
    plat::WindowChanges changes;
};
std::vector<BusiestFrame> BusiestFrames(int ticks);

// Writes the window after the busiest play's set-up and `ticks` ticks of it, to see what the
// case measures.
bool WriteBusiestShot(const std::string& path, int ticks);

// ---- The whole-month run (month_run.cpp) ----------------------------------------------------

struct MonthRun {
    bool completed = false;   // the ending was played and the title came back
    long ticks = 0;           // ticks run, title to title
    double seconds = 0;       // wall time of the run (game ticks, event delivery and the bot)
    int lastDay = 0;          // the last day that was started
    int gameOvers = 0;        // game-over screens the bot continued from
    int customersServed = 0;  // meals started (Eating), guests' dishes included
    int score = 0;            // Score when the ending began
    std::map<int, long> ticksPerScene;
    // With a digest asked for: a hash of the window after every tick, of the four surfaces and
    // of the state dump at every scene switch, and of the headless log. Two builds that draw and
    // behave alike give the same digest.
    uint64_t digest = 0;
};

// Plays one whole month from the title: a new game, the story, the 31 days, the ending, back to
// the title, with the bot of month_run.cpp holding the keys. Gives up after `maxTicks`.
MonthRun RunMonth(long maxTicks, bool digest = false);

// ---- The game thread's stalls (month_run.cpp, stall_bench.cpp) -------------------------------

// The longest time the game's thread was busy at once in a headless run with the month's bot:
// each tick, each delivery of the bot's events, and (warm) each call of the idle warm-up.
struct StallRun {
    bool ok = false;
    std::string error;
    long ticks = 0;
    double longestMs = 0;          // the longest tick or event delivery
    long longestTick = 0;          // where it was
    int longestScene = -1;         // the scene it ended in
    std::string longestWhat;       // "tick", "keys" or "first paint"
    double secondMs = 0;           // the next longest, elsewhere
    int over2Ms = 0;               // ticks and deliveries over 2 ms
    double longestWarmStepMs = 0;  // the longest call of plat::WarmUpWhileIdle
    double warmTotalMs = 0;        // all of them
    long titleRssKb = 0;           // resident set at the title, just before its menu is answered
};
// Plays from the title (its first paint not counted: it comes before the window is shown)
// through the story, day 1 and its tally to day 2's card, or with `wholeMonth` to the title
// after the ending; with `warm`, plat::WarmUpWhileIdle is called between ticks as the desktop
// calls it: from the first tick on, while the next tick is more than 4 ms away (the scene's
// period less the tick's own time), until it says it is done, and again after every tick. The
// title's ticks before its menu are waited out in real time, as on the desktop (cold runs too).
StallRun RunStalls(bool warm, bool wholeMonth);

// The same in a process of its own (this program, run again with --stall-run), so that a cold
// run finds nothing of a warm one in the text layer or in memory: cold and warm runs in turn,
// `rounds` of each, the median of each figure.
struct StallComparison {
    StallRun cold, warm;
};
StallComparison MeasureGameStalls(const std::string& self, bool wholeMonth, int rounds);
// kelpo_bench --stall-run cold|warm [--whole-month]: one RunStalls, its figures on one line.
int StallRunMain(bool warm, bool wholeMonth);

// ---- Processes (startup.cpp) ----------------------------------------------------------------

struct ProcessFigures {
    bool ok = false;
    std::string error;
    double startupMs = 0;  // median, exec to the first frame
    long peakRssKb = 0;    // median of the runs' peak resident sets
    int runs = 0;
};

// Runs `argv` `runs` times with `env` added to the environment, each until it prints
// "first-frame-ns T" and exits; the start-up time of a run is T minus the moment just before
// the spawn.
ProcessFigures MeasureStartup(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                              int runs);

// ---- Sound (sound_bench.cpp) ----------------------------------------------------------------

struct TuneLevel {
    std::string file;
    double seconds = 0;
    double rmsDb = -140;   // over the whole tune, both channels
    double peakDb = -140;  // after the limiter
};
struct EffectLevel {
    std::string file;
    double rmsDb = -140;   // over its first quarter of a second
    double peakDb = -140;
};
struct SoundFigures {
    std::string error;     // the soundfont did not load
    std::vector<TuneLevel> tunes;
    std::vector<EffectLevel> effects;
    double musicCpuPercent = 0;  // synthesiser time over the tunes' length, one core
    int mostVoices = 0;          // the most voices sounding at once
};
// Renders every tune of `dataDir` through the game's synthesiser and mixer with `soundfont`.
SoundFigures MeasureSound(const std::string& dataDir, const std::string& soundfont);

struct StallFigures {
    bool ok = false;
    std::string error;
    double tuneOpenMs = 0;        // longest "close BgmMidi" + "open sequencer!..."
    double tunePlayMs = 0;        // longest "seek BgmMidi to 0" + "play BgmMidi"
    double effectPlayMs = 0;      // longest "close Comm", "open waveaudio!..." and "play Comm", again
    double mixerTuneOpenMs = 0;   // longest Mix_LoadMUS of the same tunes (the game before)
    double mixerEffectPlayMs = 0; // longest directory search and Mix_LoadWAV of the same effect
};
// The game's thread at the media commands through SdlMedia (SDL's dummy audio device).
StallFigures MeasureStalls(const std::string& dataDir, const std::string& soundfont);
// kelpo_bench --tune-onsets RAW PROBE: the time from every tune's "play" to its first sound in a
// recording of the real game (sound_bench.cpp).
int TuneOnsetsMain(const std::string& rawPath, const std::string& probePath);

// Renders the eight tunes whole through the game's mixer, each with a second of its ring-out,
// and writes each as 32-bit float stereo to OUTDIR/KelpoN.f32; prints per tune its length, RMS,
// peak, a digest of its samples and the processor time its render took. `runs` renders the set
// so many times and prints the median time (the samples of every run are the same).
// With `synthRate` below 44100 the synthesiser and the mixer run at that rate and each tune is
// then resampled to 44100 offline (a windowed-sinc filter), to see how that would sound.
int RenderTunesMain(const std::string& dataDir, const std::string& soundfont, const std::string& outDir, int runs,
                    int synthRate);
// Compares two directories written by RenderTunesMain, tune by tune: whether they are the same
// sample for sample, each one's loudness, and how far under the music the difference lies.
int CompareTunesMain(const std::string& before, const std::string& after);
