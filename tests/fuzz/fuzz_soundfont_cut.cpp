// libFuzzer target for the soundfont checks and cut (soundfont_cut.h): the input is written as a
// soundfont file, cut to a few presets and served whole, as the music synthesiser does (which
// loads the cut only when it holds them all). What it would load must pass the checks a second
// time with nothing left out (FluidSynth itself is not built with the sanitizers, so this is
// what shows that what it is given is in range), and is then loaded into Debian's FluidSynth,
// which must take it, and two notes are played on a few of its presets. Where the cut and the
// whole file both hold a preset, the notes sound the same from both.
//
// Under the address checker this target's memory grows with every input FluidSynth plays (by
// about 2.5 KiB an input over ten minutes; not in a loop of the same calls without the checker),
// so scripts/fuzz gives it more room than the others.
//
// Seeds: tests/fixtures/fuzz/fuzz_soundfont_cut/, written by soundfont_seeds.cpp.
#include <fluidsynth.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/soundfont_cut.h"

namespace {

// The presets a tune of the game might sound on: a melodic one with its stand-ins, and a kit.
const std::vector<audio::MidiPreset> kSounding = {{0, 9}, {0, 5}, {128, 0}};

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz_soundfont_cut: %s\n", what.c_str());
    std::abort();
}

std::string Scratch(const std::string& name) {
    static const std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string d = std::string(base && *base ? base : "/tmp") + "/kelpo-fuzz-soundfont-" + std::to_string(getpid());
        if (::mkdir(d.c_str(), 0700) != 0 && errno != EEXIST) Broken("cannot make " + d);
        return d;
    }();
    return dir + "/" + name;
}

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

// The bytes FluidSynth is served for `cut`, written to `path`.
void WriteServed(const audio::SoundfontCut& cut, const std::string& path) {
    std::FILE* original = std::fopen(cut.path.c_str(), "rb");
    if (!original) Broken("cannot open " + cut.path);
    std::vector<uint8_t> image(size_t(cut.Size()));
    if (!cut.Read(original, 0, image.data(), cut.Size())) Broken("the cut cannot be read whole");
    std::fclose(original);
    if (!WriteBytes(path, image.data(), image.size())) Broken("cannot write " + path);
}

// A second look at what was served finds it a soundfont with nothing to leave out.
void ExpectClean(const std::string& served, const audio::SoundfontCut& cut) {
    std::string why;
    const std::optional<audio::SoundfontCut> again = audio::WholeSoundfont(served, &why);
    if (!again) Broken("what the checks gave is refused by them: " + why);
    if (again->dropped != 0) Broken("what the checks gave still has " + again->firstDropped);
    if (again->kept.size() != cut.kept.size()) Broken("a second look finds other presets");
}

// A synthesiser for one soundfont and one preset's notes. FluidSynth gives the same samples only
// for the same calls from its start (after a reset, a note played again need not sound the same,
// as the presets a reset selects differ from one soundfont to another), so every comparison is
// between two new synthesisers.
struct Synth {
    fluid_settings_t* settings;
    fluid_synth_t* synth;
    Synth() {
        settings = new_fluid_settings();
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings, "synth.lock-memory", 0);
        fluid_settings_setint(settings, "synth.reverb.active", 0);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        fluid_settings_setint(settings, "synth.polyphony", 64);
        synth = new_fluid_synth(settings);
        if (!synth) Broken("FluidSynth made no synthesiser");
    }
    ~Synth() {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    // What the checks pass, FluidSynth loads: the game's checks are as strict as its own.
    int Load(const std::string& path) {
        const int id = fluid_synth_sfload(synth, path.c_str(), 0);
        if (id == FLUID_FAILED) Broken("FluidSynth refuses what the checks passed");
        return id;
    }
    // Two short notes on `preset` of the soundfont `id`: what FluidSynth gave for them, empty
    // when it would not select the preset. Everything sounding is let go of afterwards.
    std::vector<float> Notes(int id, const audio::MidiPreset& preset) {
        std::vector<float> out;
        if (fluid_synth_program_select(synth, 0, id, preset.bank, preset.program) == FLUID_OK) {
            std::vector<float> left(256), right(256);
            for (int key : {60, 100}) {
                fluid_synth_noteon(synth, 0, key, 100);
                fluid_synth_write_float(synth, 256, left.data(), 0, 1, right.data(), 0, 1);
                out.insert(out.end(), left.begin(), left.end());
                fluid_synth_noteoff(synth, 0, key);
            }
            fluid_synth_write_float(synth, 256, left.data(), 0, 1, right.data(), 0, 1);
            out.insert(out.end(), left.begin(), left.end());
        }
        fluid_synth_system_reset(synth);
        return out;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)quiet;
    // New names for every input: FluidSynth keeps the samples it read by the file's name and
    // time, and a file written again within the same time would be given the samples before.
    static uint64_t inputs = 0;
    const std::string n = std::to_string(++inputs);
    const std::string input = Scratch("font.sf2"), cutPath = Scratch("cut-" + n + ".sf2"), wholePath = Scratch("whole-" + n + ".sf2");
    struct Remover {
        std::string a, b;
        ~Remover() { std::remove(a.c_str()), std::remove(b.c_str()); }
    } remover{cutPath, wholePath};
    if (!WriteBytes(input, data, size)) Broken("cannot write " + input);
    const std::optional<audio::SoundfontCut> cut = audio::CutSoundfont(input, kSounding);
    const std::optional<audio::SoundfontCut> whole = audio::WholeSoundfont(input);
    if (cut.has_value() != whole.has_value()) Broken("the cut and the whole file are not refused alike");
    if (!whole) return 0;
    // The cut is served only when it holds every preset asked for (else the whole file is, as
    // the synthesiser does).
    const bool cutServed = cut->missing.empty();
    WriteServed(*whole, wholePath);
    ExpectClean(wholePath, *whole);
    if (cutServed) {
        WriteServed(*cut, cutPath);
        ExpectClean(cutPath, *cut);
    }
    // The first presets both hold sound the same from both; one the cut left out sounds too.
    int shared = 0, wholeOnly = 0;
    for (const audio::MidiPreset& p : whole->kept) {
        if (cutServed && cut->Holds(p) && shared++ < 3) {
            Synth fromWhole, fromCut;
            if (fromWhole.Notes(fromWhole.Load(wholePath), p) != fromCut.Notes(fromCut.Load(cutPath), p))
                Broken("a note sounds otherwise from the cut");
        } else if (!cut->Holds(p) && wholeOnly++ < 1) {
            Synth fromWhole;
            fromWhole.Notes(fromWhole.Load(wholePath), p);
        }
    }
    if (wholeOnly == 0 && shared == 0) Synth().Load(wholePath);
    return 0;
}
