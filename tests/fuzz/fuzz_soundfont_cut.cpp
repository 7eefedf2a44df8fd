// libFuzzer target for the soundfont checks and cut (soundfont_cut.h): the input is written as a
// soundfont file, cut to a few presets and served whole, as the music synthesiser does. What
// either gives must pass the checks a second time with nothing left out (FluidSynth itself is
// not built with the sanitizers, so this is what shows that what it is given is in range), and
// is then loaded into Debian's FluidSynth, which must take it, and played two notes on each of
// its first presets. Where the cut and the whole file both hold a preset, the notes sound the
// same from both.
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

#include "platform/sdl/soundfont_cut.h"

namespace {

// The presets a tune of the game might sound on: a melodic one with its stand-ins, and a kit.
const std::vector<sdl::MidiPreset> kSounding = {{0, 9}, {0, 5}, {128, 0}};

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz_soundfont_cut: %s\n", what.c_str());
    std::abort();
}

std::string Scratch(const char* name) {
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
void WriteServed(const sdl::SoundfontCut& cut, const std::string& path) {
    std::FILE* original = std::fopen(cut.path.c_str(), "rb");
    if (!original) Broken("cannot open " + cut.path);
    std::vector<uint8_t> image(size_t(cut.Size()));
    if (!cut.Read(original, 0, image.data(), cut.Size())) Broken("the cut cannot be read whole");
    std::fclose(original);
    if (!WriteBytes(path, image.data(), image.size())) Broken("cannot write " + path);
}

// A second look at what was served finds it a soundfont with nothing to leave out.
void ExpectClean(const std::string& served, const sdl::SoundfontCut& cut) {
    std::string why;
    const std::optional<sdl::SoundfontCut> again = sdl::WholeSoundfont(served, &why);
    if (!again) Broken("what the checks gave is refused by them: " + why);
    if (again->dropped != 0) Broken("what the checks gave still has " + again->firstDropped);
    if (again->kept.size() != cut.kept.size()) Broken("a second look finds other presets");
}

// A synthesiser of its own for every note: one that has loaded and unloaded soundfonts before
// does not give the same samples twice (it frees an unloaded soundfont later, on a timer).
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
};

// Two short notes on `preset` from the soundfont at `path`: what FluidSynth gave for them, empty
// when it would not select the preset.
std::vector<float> NotesFrom(const std::string& path, const sdl::MidiPreset& preset) {
    Synth s;
    std::vector<float> out;
    // What the checks pass, FluidSynth loads: the game's checks are as strict as its own.
    const int id = fluid_synth_sfload(s.synth, path.c_str(), 0);
    if (id == FLUID_FAILED) Broken("FluidSynth refuses what the checks passed");
    if (fluid_synth_program_select(s.synth, 0, id, preset.bank, preset.program) != FLUID_OK) return out;
    std::vector<float> left(256), right(256);
    for (int key : {60, 100}) {
        fluid_synth_noteon(s.synth, 0, key, 100);
        fluid_synth_write_float(s.synth, 256, left.data(), 0, 1, right.data(), 0, 1);
        out.insert(out.end(), left.begin(), left.end());
        fluid_synth_noteoff(s.synth, 0, key);
    }
    fluid_synth_write_float(s.synth, 256, left.data(), 0, 1, right.data(), 0, 1);
    out.insert(out.end(), left.begin(), left.end());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)quiet;
    const std::string input = Scratch("font.sf2"), cutPath = Scratch("cut.sf2"), wholePath = Scratch("whole.sf2");
    if (!WriteBytes(input, data, size)) Broken("cannot write " + input);
    const std::optional<sdl::SoundfontCut> cut = sdl::CutSoundfont(input, kSounding);
    const std::optional<sdl::SoundfontCut> whole = sdl::WholeSoundfont(input);
    if (cut.has_value() != whole.has_value()) Broken("the cut and the whole file are not refused alike");
    if (!whole) return 0;
    WriteServed(*cut, cutPath);
    WriteServed(*whole, wholePath);
    ExpectClean(cutPath, *cut);
    ExpectClean(wholePath, *whole);
    // Every preset of the whole file sounds (a few, for speed), and those of the cut as from it.
    for (size_t i = 0; i < whole->kept.size() && i < 8; ++i) {
        const sdl::MidiPreset& p = whole->kept[i];
        const std::vector<float> fromWhole = NotesFrom(wholePath, p);
        if (cut->Holds(p) && NotesFrom(cutPath, p) != fromWhole) Broken("a note sounds otherwise from the cut");
    }
    return 0;
}
