// The tunes through FluidSynth (see music_synth.h).
#include "platform/audio/music_synth.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <type_traits>

namespace audio {

// FluidSynth's functions, found in the library when the first loader thread opens it (the
// library is not linked, see CMakeLists.txt). Nothing calls them before: the game's thread
// makes no call into FluidSynth at all, and the audio thread only once a loader is done.
struct FluidCalls {
    decltype(&::delete_fluid_settings) delete_fluid_settings = nullptr;
    decltype(&::delete_fluid_synth) delete_fluid_synth = nullptr;
    decltype(&::fluid_set_log_function) fluid_set_log_function = nullptr;
    decltype(&::fluid_settings_setint) fluid_settings_setint = nullptr;
    decltype(&::fluid_settings_setnum) fluid_settings_setnum = nullptr;
    decltype(&::fluid_sfloader_set_callbacks) fluid_sfloader_set_callbacks = nullptr;
    decltype(&::fluid_synth_add_sfloader) fluid_synth_add_sfloader = nullptr;
    decltype(&::fluid_synth_all_notes_off) fluid_synth_all_notes_off = nullptr;
    decltype(&::fluid_synth_all_sounds_off) fluid_synth_all_sounds_off = nullptr;
    decltype(&::fluid_synth_cc) fluid_synth_cc = nullptr;
    decltype(&::fluid_synth_channel_pressure) fluid_synth_channel_pressure = nullptr;
    decltype(&::fluid_synth_get_active_voice_count) fluid_synth_get_active_voice_count = nullptr;
    decltype(&::fluid_synth_key_pressure) fluid_synth_key_pressure = nullptr;
    decltype(&::fluid_synth_noteoff) fluid_synth_noteoff = nullptr;
    decltype(&::fluid_synth_noteon) fluid_synth_noteon = nullptr;
    decltype(&::fluid_synth_pitch_bend) fluid_synth_pitch_bend = nullptr;
    decltype(&::fluid_synth_program_change) fluid_synth_program_change = nullptr;
    decltype(&::fluid_synth_program_select) fluid_synth_program_select = nullptr;
    decltype(&::fluid_synth_sfload) fluid_synth_sfload = nullptr;
    decltype(&::fluid_synth_set_interp_method) fluid_synth_set_interp_method = nullptr;
    decltype(&::fluid_synth_sfunload) fluid_synth_sfunload = nullptr;
    decltype(&::fluid_synth_unset_program) fluid_synth_unset_program = nullptr;
    decltype(&::fluid_synth_write_float) fluid_synth_write_float = nullptr;
    decltype(&::new_fluid_defsfloader) new_fluid_defsfloader = nullptr;
    decltype(&::new_fluid_settings) new_fluid_settings = nullptr;
    decltype(&::new_fluid_synth) new_fluid_synth = nullptr;
};
namespace {

// The tune's channels are the sixteen of the file; the ones above hold presets for loading.
constexpr int kTuneChannels = 16;
constexpr int kAllChannels = 64;
constexpr int kBlock = 64;  // the events go out at the start of the 64-frame block they fall in
// FluidSynth's output level. Its default (0.2) lets a full tune reach full scale; the tunes are
// written to sit about 23 dB below full scale at this gain with the installed soundfont, which
// leaves the effects room above them.
constexpr double kSynthGain = 0.726;
constexpr double kFadeSeconds = 0.06;  // a stopped tune fades this fast instead of cutting off
constexpr double kIdleSeconds = 4.0;   // after this long stopped or rung out, nothing is left to render

// On a loader thread: the library opened and every function found, once for the process.
// Null when it cannot be, with the reason in `why`.
const FluidCalls* OpenFluidSynth(std::string& why) {
    static std::string failure;
    static const FluidCalls* opened = [] () -> const FluidCalls* {
        void* library = dlopen(KELPO_FLUIDSYNTH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* e = dlerror();
            failure = e ? e : "cannot open " KELPO_FLUIDSYNTH_LIBRARY;
            return nullptr;
        }
        static FluidCalls calls;
        bool all = true;
        auto Bind = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            if (!function && all) failure = std::string(KELPO_FLUIDSYNTH_LIBRARY " has no ") + name;
            all = all && function;
        };
    Bind(calls.delete_fluid_settings, "delete_fluid_settings");
    Bind(calls.delete_fluid_synth, "delete_fluid_synth");
    Bind(calls.fluid_set_log_function, "fluid_set_log_function");
    Bind(calls.fluid_settings_setint, "fluid_settings_setint");
    Bind(calls.fluid_settings_setnum, "fluid_settings_setnum");
    Bind(calls.fluid_sfloader_set_callbacks, "fluid_sfloader_set_callbacks");
    Bind(calls.fluid_synth_add_sfloader, "fluid_synth_add_sfloader");
    Bind(calls.fluid_synth_all_notes_off, "fluid_synth_all_notes_off");
    Bind(calls.fluid_synth_all_sounds_off, "fluid_synth_all_sounds_off");
    Bind(calls.fluid_synth_cc, "fluid_synth_cc");
    Bind(calls.fluid_synth_channel_pressure, "fluid_synth_channel_pressure");
    Bind(calls.fluid_synth_get_active_voice_count, "fluid_synth_get_active_voice_count");
    Bind(calls.fluid_synth_key_pressure, "fluid_synth_key_pressure");
    Bind(calls.fluid_synth_noteoff, "fluid_synth_noteoff");
    Bind(calls.fluid_synth_noteon, "fluid_synth_noteon");
    Bind(calls.fluid_synth_pitch_bend, "fluid_synth_pitch_bend");
    Bind(calls.fluid_synth_program_change, "fluid_synth_program_change");
    Bind(calls.fluid_synth_program_select, "fluid_synth_program_select");
    Bind(calls.fluid_synth_sfload, "fluid_synth_sfload");
    Bind(calls.fluid_synth_set_interp_method, "fluid_synth_set_interp_method");
    Bind(calls.fluid_synth_sfunload, "fluid_synth_sfunload");
    Bind(calls.fluid_synth_unset_program, "fluid_synth_unset_program");
    Bind(calls.fluid_synth_write_float, "fluid_synth_write_float");
    Bind(calls.new_fluid_defsfloader, "new_fluid_defsfloader");
    Bind(calls.new_fluid_settings, "new_fluid_settings");
    Bind(calls.new_fluid_synth, "new_fluid_synth");
        return all ? &calls : nullptr;
    }();
    why = failure;
    return opened;
}

// FluidSynth's own messages: the first error since the last look is kept for the one line the
// player sees when a soundfont does not load (it says what is wrong; the ones after it only that
// the load failed), the rest is dropped (the library would otherwise write to standard error
// itself).
std::mutex gLogMutex;
std::string gLastError;

void KeepError(int, const char* message, void*) {
    std::lock_guard<std::mutex> lock(gLogMutex);
    if (gLastError.empty()) gLastError = message ? message : "";
}

std::string TakeLastError() {
    std::lock_guard<std::mutex> lock(gLogMutex);
    std::string e = gLastError;
    gLastError.clear();
    return e;
}

// The cut soundfonts the synthesiser may open, by the name it is given for each. FluidSynth opens
// a soundfont again whenever it reads the samples of a preset, so a cut stays here for as long as
// it may be loaded.
constexpr char kCutPrefix[] = "kelpo-cut:";
std::mutex gCutsMutex;
std::map<std::string, std::shared_ptr<const SoundfontCut>> gCuts;
uint64_t gCutsMade = 0;

std::string RegisterCut(std::shared_ptr<const SoundfontCut> cut) {
    std::lock_guard<std::mutex> lock(gCutsMutex);
    std::string name = kCutPrefix + std::to_string(++gCutsMade) + ":" + cut->path;
    gCuts[name] = std::move(cut);
    return name;
}

void ForgetCut(const std::string& name) {
    std::lock_guard<std::mutex> lock(gCutsMutex);
    gCuts.erase(name);
}

// FluidSynth's file calls for the cut soundfonts: a name that is no cut's is not this loader's,
// and the synthesiser's own loader reads that file as it always does.
struct OpenCut {
    std::shared_ptr<const SoundfontCut> cut;
    std::FILE* file = nullptr;
    int64_t position = 0;
};

void* OpenCutFile(const char* name) {
    std::shared_ptr<const SoundfontCut> cut;
    {
        std::lock_guard<std::mutex> lock(gCutsMutex);
        auto found = gCuts.find(name ? name : "");
        if (found == gCuts.end()) return nullptr;
        cut = found->second;
    }
    std::FILE* f = OpenPlainFile(cut->path);
    if (!f) return nullptr;
    return new OpenCut{std::move(cut), f, 0};
}

int ReadCutFile(void* buf, fluid_long_long_t count, void* handle) {
    auto* h = static_cast<OpenCut*>(handle);
    if (!h->cut->Read(h->file, h->position, buf, count)) return FLUID_FAILED;
    h->position += count;
    return FLUID_OK;
}

int SeekCutFile(void* handle, fluid_long_long_t offset, int origin) {
    auto* h = static_cast<OpenCut*>(handle);
    const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? h->position : h->cut->Size();
    if (offset < -base || base + offset > h->cut->Size()) return FLUID_FAILED;
    h->position = base + offset;
    return FLUID_OK;
}

fluid_long_long_t TellCutFile(void* handle) { return static_cast<OpenCut*>(handle)->position; }

int CloseCutFile(void* handle) {
    auto* h = static_cast<OpenCut*>(handle);
    std::fclose(h->file);
    delete h;
    return FLUID_OK;
}

}  // namespace

std::vector<SoundfontChoice> SoundfontCandidates(const std::string& option, const char* kelpoEnv, const char* sdlEnv) {
    if (!option.empty()) return {{option, "--soundfont"}};
    if (kelpoEnv && *kelpoEnv) return {{kelpoEnv, "KELPO_SOUNDFONT"}};
    if (sdlEnv && *sdlEnv) {
        std::vector<SoundfontChoice> out;
        const std::string list = sdlEnv;
        size_t start = 0;
        while (start <= list.size()) {
            size_t colon = list.find(':', start);
            if (colon == std::string::npos) colon = list.size();
            if (colon > start) out.push_back({list.substr(start, colon - start), "SDL_SOUNDFONTS"});
            start = colon + 1;
        }
        if (!out.empty()) return out;
    }
    return {{"/usr/share/sounds/sf3/default-GM.sf3", "the system's default"},
            {"/usr/share/sounds/sf2/default-GM.sf2", "the system's default"}};
}

MusicSynth::~MusicSynth() { Shutdown(); }

void MusicSynth::Start(double sampleRate, std::vector<SoundfontChoice> candidates,
                       std::function<void(const std::string&)> onNoSoundfont, bool wait, std::string tuneDirectory) {
    rate_ = sampleRate;
    tuneDirectory_ = std::move(tuneDirectory);
    onNoSoundfont_ = std::move(onNoSoundfont);
    block_.assign(2 * 4096, 0.0f);  // grown on the audio thread only for a larger buffer
    spareHeld_.assign(kAllChannels, MidiPreset{});
    spareUsed_.assign(kAllChannels, false);
    stop_.store(false);
    loaderStarted_ = true;
    loader_ = std::thread(&MusicSynth::LoaderMain, this, std::move(candidates));
    if (wait) {
        std::unique_lock<std::mutex> lock(preparedMutex_);
        preparedChanged_.wait(lock, [&] { return loaderDone_.load(); });
    }
}

void MusicSynth::RequestStop() {
    {
        std::lock_guard<std::mutex> lock(jobsMutex_);
        stop_.store(true);
    }
    jobsReady_.notify_all();
}

void MusicSynth::Shutdown() {
    if (loader_.joinable()) {
        RequestStop();
        loader_.join();
    }
    tune_.reset();
    if (synth_) fluid_->delete_fluid_synth(synth_);
    if (settings_) fluid_->delete_fluid_settings(settings_);
    loaderStarted_ = false;
    synth_ = nullptr;
    settings_ = nullptr;
    if (!servedName_.empty()) ForgetCut(servedName_);
    servedName_.clear();
    cut_.reset();
    loadedCut_.store(false);
}

int MusicSynth::ActiveVoices() const {
    return loaderDone_.load() && synth_ ? fluid_->fluid_synth_get_active_voice_count(synth_) : 0;
}

std::string MusicSynth::SoundfontPath() const { return loaded_.load() ? soundfontPath_ : std::string(); }

// The loader thread's top. Whatever fails on it, a failure to allocate above all (a soundfont can
// ask for much), leaves the tunes silent with one line for the player and never ends the game;
// the thread then only counts the tunes it is handed, so that nothing waits on it for ever.
void MusicSynth::LoaderMain(std::vector<SoundfontChoice> candidates) {
    const char* failure = "an unknown failure";
    try {
        RunLoader(std::move(candidates));
        return;
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
    }
    loaded_.store(false);
    try {
        if (onNoSoundfont_)
            onNoSoundfont_(std::string("the tunes are silent from now on and only the effects play (") + failure +
                           " while loading the soundfont)");
    } catch (...) {
        std::fputs("kelpo: the tunes are silent from now on (the soundfont's loader failed)\n", stderr);
    }
    {
        // Every tune handed over so far counts as prepared, the one it failed on too.
        std::lock_guard<std::mutex> jobsLock(jobsMutex_);
        std::lock_guard<std::mutex> lock(preparedMutex_);
        jobs_.clear();
        prepared_.store(requested_.load());
        loaderDone_.store(true);
    }
    preparedChanged_.notify_all();
    for (;;) {
        uint64_t taken = 0;
        {
            std::unique_lock<std::mutex> lock(jobsMutex_);
            jobsReady_.wait(lock, [&] { return stop_.load() || !jobs_.empty(); });
            if (stop_.load()) return;
            taken = jobs_.size();
            jobs_.clear();
        }
        {
            std::lock_guard<std::mutex> lock(preparedMutex_);
            prepared_.fetch_add(taken);
        }
        preparedChanged_.notify_all();
    }
}

void MusicSynth::RunLoader(std::vector<SoundfontChoice> candidates) {
    // FluidSynth is opened and the synthesiser made here, not on the thread that starts the
    // sound, which is the game's own at start-up: they take milliseconds the title's first
    // picture need not wait for. Nothing else touches fluid_, settings_ or synth_ until
    // loaderDone_ is set.
    std::string unmade;
    fluid_ = OpenFluidSynth(unmade);
    if (fluid_) {
        fluid_->fluid_set_log_function(FLUID_PANIC, KeepError, nullptr);
        fluid_->fluid_set_log_function(FLUID_ERR, KeepError, nullptr);
        fluid_->fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_->fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_->fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        settings_ = fluid_->new_fluid_settings();
        unmade = "FluidSynth could not make its settings";
    }
    if (settings_) {
        fluid_->fluid_settings_setnum(settings_, "synth.sample-rate", rate_);
        fluid_->fluid_settings_setnum(settings_, "synth.gain", kSynthGain);
        fluid_->fluid_settings_setint(settings_, "synth.midi-channels", kAllChannels);
        // The busiest bars of the tunes sound about 60 voices at once; 128 leaves room for the
        // releases and costs a megabyte less than the default.
        fluid_->fluid_settings_setint(settings_, "synth.polyphony", 128);
        fluid_->fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        // Pinning the samples in memory needs a privilege players do not have, and only warns.
        fluid_->fluid_settings_setint(settings_, "synth.lock-memory", 0);
        synth_ = fluid_->new_fluid_synth(settings_);
        unmade = "FluidSynth could not make its synthesiser";
    }
    if (synth_) {
        // Linear interpolation of the samples in place of FluidSynth's fourth-order default: it
        // takes a tenth off the music's processor time, and over the eight tunes what it changes
        // lies 45 dB under the music (at -71 dBFS), their loudness within 0.05 dB.
        fluid_->fluid_synth_set_interp_method(synth_, -1, FLUID_INTERP_LINEAR);
        // Tried before the synthesiser's own loaders, for the cut soundfonts only.
        if (fluid_sfloader_t* cuts = fluid_->new_fluid_defsfloader(settings_)) {
            fluid_->fluid_sfloader_set_callbacks(cuts, OpenCutFile, ReadCutFile, SeekCutFile, TellCutFile, CloseCutFile);
            fluid_->fluid_synth_add_sfloader(synth_, cuts);
        }
    } else {
        candidates.clear();  // nothing to load them into; said once here, not again below
        if (onNoSoundfont_)
            onNoSoundfont_("no synthesiser for the tunes (" + unmade + "), so they are silent and only the effects play");
    }
    std::string tried;
    for (const SoundfontChoice& c : candidates) {
        std::string why;
        // The channels keep no presets of their own: each tune selects its own, so only the
        // samples the tunes use are ever read from the soundfont.
        const int id = LoadSoundfont(c.path, why);
        if (id != FLUID_FAILED) {
            soundfontId_ = id;
            soundfontPath_ = c.path;
            loaded_.store(true);
            break;
        }
        if (!tried.empty()) tried += "; ";
        tried += c.path + " (" + c.source + "): " + why;
    }
    if (synth_ && !loaded_.load() && onNoSoundfont_)
        onNoSoundfont_("no soundfont for the tunes, so they are silent and only the effects play (" + tried + ")");
    // Every tune's presets at once, while the game shows its first pictures: the first tune is
    // opened and played in the same tick, and loading its presets only then made it start a
    // fifth of a second late. The cut holds no more than the tunes' own presets, so keeping
    // them all costs only their samples. (When they are more than the spare channels, those
    // that fit are loaded, and each tune's open lets go of what it does not use.)
    if (cut_) {
        SelectOnSpareChannels(tunePresets_);
        heldAhead_.store(KeepsEveryTunePreset() && !stop_.load() &&
                         std::all_of(tunePresets_.begin(), tunePresets_.end(), [&](const MidiPreset& p) {
                             for (int ch = kTuneChannels; ch < kAllChannels; ++ch)
                                 if (spareUsed_[size_t(ch)] && spareHeld_[size_t(ch)] == p) return true;
                             return false;
                         }));
    }
    {
        std::lock_guard<std::mutex> lock(preparedMutex_);
        loaderDone_.store(true);
    }
    preparedChanged_.notify_all();

    for (;;) {
        std::shared_ptr<const MidiTune> newest;
        uint64_t taken = 0;
        {
            std::unique_lock<std::mutex> lock(jobsMutex_);
            jobsReady_.wait(lock, [&] { return stop_.load() || !jobs_.empty(); });
            if (stop_.load()) return;
            newest = jobs_.back();  // a tune opened and replaced at once needs no preparing
            taken = jobs_.size();
            jobs_.clear();
        }
        if (loaded_.load() && newest) Prepare(*newest);
        {
            std::lock_guard<std::mutex> lock(preparedMutex_);
            prepared_.fetch_add(taken);
        }
        preparedChanged_.notify_all();
    }
}

// On the loader thread: the soundfont at `path`, checked and cut down to the presets of the tunes
// in the tune directory when it holds them all, else whole (soundfont_cut.h). FluidSynth's id
// of it, or FLUID_FAILED with the reason in `why`. The player is told what the file lacks or
// what was left out of it.
int MusicSynth::LoadSoundfont(const std::string& path, std::string& why) {
    TakeLastError();
    if (unchecked_) {
        std::FILE* f = OpenPlainFile(path, &why);
        if (!f) return FLUID_FAILED;
        std::fclose(f);
        const int id = fluid_->fluid_synth_sfload(synth_, path.c_str(), 0);
        if (id == FLUID_FAILED) why = TakeLastError();
        return id;
    }
    std::vector<MidiPreset> sounding;
    if (!tuneDirectory_.empty()) sounding = PresetsOfTunesIn(tuneDirectory_);
    std::optional<SoundfontCut> checked;
    std::string lacking;
    if (!sounding.empty()) {
        checked = CutSoundfont(path, sounding, &why);
        if (!checked) return FLUID_FAILED;
        // Only the whole file sounds the missing presets as FluidSynth's stand-ins would.
        if (!checked->missing.empty()) {
            const MidiPreset& m = checked->missing[0];
            lacking = "the soundfont " + path + " has no preset for bank " + std::to_string(m.bank) + " program " +
                      std::to_string(m.program) +
                      (checked->missing.size() > 1 ? " and " + std::to_string(checked->missing.size() - 1) + " more" : "") +
                      " of those the tunes play; FluidSynth's stand-ins play in their place";
            checked.reset();
        }
    }
    const bool whole = !checked;
    if (whole) checked = WholeSoundfont(path, &why);
    if (!checked) return FLUID_FAILED;
    const int dropped = checked->dropped;
    const std::string first = checked->firstDropped;
    auto served = std::make_shared<const SoundfontCut>(std::move(*checked));
    const std::string name = RegisterCut(served);
    const int id = fluid_->fluid_synth_sfload(synth_, name.c_str(), 0);
    if (id == FLUID_FAILED) {
        ForgetCut(name);
        why = TakeLastError();
        if (why.empty()) why = "FluidSynth cannot load it";
        return FLUID_FAILED;
    }
    servedName_ = name;
    if (!whole) {
        cut_ = std::move(served);
        tunePresets_ = std::move(sounding);
    }
    loadedCut_.store(!whole);
    if (onNoSoundfont_ && !lacking.empty()) onNoSoundfont_(lacking);
    if (onNoSoundfont_ && dropped > 0)
        onNoSoundfont_("the soundfont " + path + " has " + std::to_string(dropped) +
                    (dropped == 1 ? " generator, modulator or zone" : " generators, modulators or zones") +
                    " out of range, left out (the first: " + first + ")");
    return id;
}

// On the loader thread, for a tune that sounds on a preset the cut left out: the whole soundfont
// in place of the cut. Every channel lets go of its preset first, so nothing still plays from the
// cut when it goes.
void MusicSynth::LoadWholeSoundfont() {
    heldAhead_.store(false);
    for (int ch = 0; ch < kAllChannels; ++ch) fluid_->fluid_synth_unset_program(synth_, ch);
    std::fill(spareUsed_.begin(), spareUsed_.end(), false);
    fluid_->fluid_synth_sfunload(synth_, soundfontId_, 0);
    malloc_trim(0);
    loadedCut_.store(false);
    cut_.reset();
    if (!servedName_.empty()) ForgetCut(servedName_);
    servedName_.clear();
    TakeLastError();
    std::string why;
    std::optional<SoundfontCut> whole = WholeSoundfont(soundfontPath_, &why);
    if (whole) {
        const std::string name = RegisterCut(std::make_shared<const SoundfontCut>(std::move(*whole)));
        const int id = fluid_->fluid_synth_sfload(synth_, name.c_str(), 0);
        if (id != FLUID_FAILED) {
            soundfontId_ = id;
            servedName_ = name;
            return;
        }
        ForgetCut(name);
        why = TakeLastError();
    }
    loaded_.store(false);
    if (onNoSoundfont_)
        onNoSoundfont_("the soundfont " + soundfontPath_ + " cannot be read again (" + why +
                    "), so the tunes are silent from now on and only the effects play");
}

// On the loader thread, while the audio thread makes no call into the synthesiser but to render.
void MusicSynth::Prepare(const MidiTune& tune) {
    // The tune before has been stopped; let its fade end so no note is cut off audibly.
    for (int i = 0; i < 100 && !quiet_.load() && !stop_.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (stop_.load()) return;
    fluid_->fluid_synth_all_sounds_off(synth_, -1);
    for (int ch = 0; ch < kTuneChannels; ++ch) fluid_->fluid_synth_unset_program(synth_, ch);
    if (cut_ && !std::all_of(tune.presets.begin(), tune.presets.end(), [&](const MidiPreset& p) { return cut_->Holds(p); })) {
        LoadWholeSoundfont();
        if (!loaded_.load()) return;
    }

    // From a cut whose presets all fit on the spare channels, every tune's presets were loaded
    // at start-up and stay: there is nothing to let go of, and nothing new to read.
    if (!KeepsEveryTunePreset()) {
        // Otherwise the presets the last tune held and this one does not are let go first, so
        // that the samples of two tunes are never held at once; those both use stay where they
        // are and are not read again.
        auto wanted = [&](const MidiPreset& p) {
            return std::find(tune.presets.begin(), tune.presets.end(), p) != tune.presets.end();
        };
        for (int ch = kTuneChannels; ch < kAllChannels; ++ch) {
            if (spareUsed_[size_t(ch)] && !wanted(spareHeld_[size_t(ch)])) {
                fluid_->fluid_synth_unset_program(synth_, ch);
                spareUsed_[size_t(ch)] = false;
            }
        }
        // The samples just let go of are large blocks; hand them back to the system before the
        // new ones are read, so that the two tunes' samples do not add up in the process's memory.
        malloc_trim(0);
    }
    SelectOnSpareChannels(tune.presets);
}

// On the loader thread: whether the presets of every tune of the directory are held for the
// whole run (a cut whose presets all fit on the spare channels).
bool MusicSynth::KeepsEveryTunePreset() const {
    return cut_ && tunePresets_.size() <= size_t(kAllChannels - kTuneChannels);
}

// On the loader thread: each of `presets` not held yet selected on a free spare channel, which
// reads its samples. Each preset may take long to load (its samples read, and decompressed from
// an sf3): the stop is looked at before every one, so quitting waits for one at the most.
void MusicSynth::SelectOnSpareChannels(const std::vector<MidiPreset>& presets) {
    for (const MidiPreset& p : presets) {
        if (stop_.load()) return;
        int free = -1;
        bool held = false;
        for (int ch = kTuneChannels; ch < kAllChannels; ++ch) {
            if (spareUsed_[size_t(ch)] && spareHeld_[size_t(ch)] == p) held = true;
            if (!spareUsed_[size_t(ch)] && free < 0) free = ch;
        }
        if (held) continue;
        if (free < 0) break;  // more presets than spare channels: the rest load when played
        if (watchPresetLoad_) watchPresetLoad_(p);
        if (fluid_->fluid_synth_program_select(synth_, free, soundfontId_, p.bank, p.program) != FLUID_OK) continue;
        spareUsed_[size_t(free)] = true;
        spareHeld_[size_t(free)] = p;
    }
}

void MusicSynth::WaitUntilPrepared() {
    std::unique_lock<std::mutex> lock(preparedMutex_);
    preparedChanged_.wait(lock, [&] { return loaderDone_.load() && PreparedForCurrentTune(); });
}

// ---- Audio thread ------------------------------------------------------------------------------

void MusicSynth::Open(std::shared_ptr<const MidiTune> tune) {
    if (!loaderStarted_) return;
    Close();
    tune_ = std::move(tune);
    switchPending_ = false;
    if (HeldAhead(*tune_)) {
        // Nothing to load: the tune is made ready here, so that a play in the same buffer starts
        // it at once, rather than a buffer later when the loader has woken. A tune still fading
        // out is faded within this buffer and let go of at the next (Render).
        if (quiet_.load()) ReleaseTuneChannels();
        else switchPending_ = true;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(jobsMutex_);
        jobs_.push_back(tune_);
        ++requested_;
    }
    jobsReady_.notify_one();
}

// On the audio thread: whether every preset of `tune` is held from start-up and the loader has
// nothing in hand, so that the audio thread may make the synthesiser's calls that preparing it
// needs (the loader waits for a job, and only Open gives it one).
bool MusicSynth::HeldAhead(const MidiTune& tune) const {
    if (!loaderDone_.load() || !loaded_.load() || !heldAhead_.load() || !PreparedForCurrentTune()) return false;
    return std::all_of(tune.presets.begin(), tune.presets.end(), [&](const MidiPreset& p) {
        return std::find(tunePresets_.begin(), tunePresets_.end(), p) != tunePresets_.end();
    });
}

// What Prepare does before a tune, when nothing is to be loaded: no voice left, and the tune's
// channels without the last tune's programs.
void MusicSynth::ReleaseTuneChannels() {
    fluid_->fluid_synth_all_sounds_off(synth_, -1);
    for (int ch = 0; ch < kTuneChannels; ++ch) fluid_->fluid_synth_unset_program(synth_, ch);
}

void MusicSynth::Play(uint64_t serial) {
    if (!tune_) return;
    if (playing_) EndPlay();
    playing_ = true;
    started_ = false;
    playSerial_ = serial;
    position_ = 0;
    nextEvent_ = 0;
}

void MusicSynth::Stop() {
    if (!playing_ && !started_) return;
    // The notes are let go at once, the fade takes their tails away; while the loader is at
    // work (a tune being prepared) no call may go to the synthesiser, and there is nothing
    // sounding to let go of then anyway.
    if (started_ && loaded_.load() && PreparedForCurrentTune()) {
        for (int ch = 0; ch < kTuneChannels; ++ch) fluid_->fluid_synth_cc(synth_, ch, 64, 0);
        fluid_->fluid_synth_all_notes_off(synth_, -1);
    }
    muted_ = true;
    if (playing_) EndPlay();
    started_ = false;
}

void MusicSynth::Close() {
    Stop();
    tune_.reset();
}

void MusicSynth::EndPlay() {
    playing_ = false;
    finished_.store(playSerial_);
}

void MusicSynth::Dispatch(const MidiEvent& e) {
    const int ch = e.status & 0x0F;
    switch (e.status & 0xF0) {
    case 0x80: fluid_->fluid_synth_noteoff(synth_, ch, e.data1); break;
    case 0x90: fluid_->fluid_synth_noteon(synth_, ch, e.data1, e.data2); break;
    case 0xA0: fluid_->fluid_synth_key_pressure(synth_, ch, e.data1, e.data2); break;
    case 0xB0: fluid_->fluid_synth_cc(synth_, ch, e.data1, e.data2); break;
    case 0xC0: fluid_->fluid_synth_program_change(synth_, ch, e.data1); break;
    case 0xD0: fluid_->fluid_synth_channel_pressure(synth_, ch, e.data1); break;
    case 0xE0: fluid_->fluid_synth_pitch_bend(synth_, ch, e.data1 | (e.data2 << 7)); break;
    default: break;
    }
}

void MusicSynth::Render(float* out, int frames, float gain) {
    if (!loaderDone_.load()) return;  // before it, synth_ is the loader's
    if (switchPending_ && quiet_.load()) {
        ReleaseTuneChannels();
        switchPending_ = false;
    }
    const bool ready = PreparedForCurrentTune() && !switchPending_;
    const bool sounding = loaded_.load();
    if (playing_ && !started_ && ready) {
        if (sounding) {
            // Every tune starts from the controllers' defaults, whatever the last one left.
            for (int ch = 0; ch < kTuneChannels; ++ch) fluid_->fluid_synth_cc(synth_, ch, 121, 0);
        }
        started_ = true;
        muted_ = false;
        quiet_.store(false);
        idleFrames_ = 0;
    }
    auto frameOf = [&](int64_t micros) { return int64_t(double(micros) * rate_ / 1e6); };
    // Whether the next `n` frames of the tune hold an event: one is dispatched at the start of
    // the 64-frame block it falls in.
    auto eventWithin = [&](int n) {
        return playing_ && started_ && nextEvent_ < tune_->events.size() &&
               frameOf(tune_->events[nextEvent_].micros) < position_ + n;
    };
    auto advance = [&](int n) {
        if (!playing_ || !started_) return;
        const int64_t end = position_ + n;
        const std::vector<MidiEvent>& events = tune_->events;
        while (nextEvent_ < events.size() && frameOf(events[nextEvent_].micros) < end) {
            if (sounding) Dispatch(events[nextEvent_]);
            ++nextEvent_;
        }
        position_ = end;
        // Played once: at its end the tune stops, and its last notes ring on.
        if (nextEvent_ >= events.size() && position_ >= frameOf(tune_->lengthMicros)) EndPlay();
    };
    if (!sounding) {
        advance(frames);  // no soundfont: the tune only keeps its time, so it still ends
        return;
    }
    if (muted_ && fade_ <= 0.0f) {
        idleFrames_ += frames;
        if (idleFrames_ > int64_t(kIdleSeconds * rate_)) return;  // nothing is left to hear
    } else if (started_ && !playing_ && ready) {
        // Played to its end: once its last notes have rung out, the same time for the reverb's
        // tail, and nothing is rendered until the next play (the title's tune ends while the
        // title may be left alone for long).
        if (fluid_->fluid_synth_get_active_voice_count(synth_) > 0) idleFrames_ = 0;
        else idleFrames_ += frames;
        if (idleFrames_ > int64_t(kIdleSeconds * rate_)) return;
    }
    synthesised_ += frames;
    // A tune opened over one still fading out takes the rest of the fade within this buffer.
    const float step = switchPending_ ? std::max(float(1.0 / (kFadeSeconds * rate_)), 1.0f / float(std::max(frames - kBlock, 1)))
                                      : float(1.0 / (kFadeSeconds * rate_));
    if (block_.size() < size_t(2 * frames)) block_.resize(size_t(2 * frames));
    float* left = block_.data();
    float* right = block_.data() + frames;
    for (int done = 0; done < frames;) {
        // The events are dispatched block by block, at the start of the 64-frame block they fall
        // in; FluidSynth renders 64 frames at a time itself, so the blocks up to the next event
        // are rendered in one call, with the same samples as block by block. (Not to the last
        // bit everywhere: FluidSynth reorders its voices after each call once one has ended,
        // so when one ends within a span the rest of it adds the others in another order; over
        // the eight tunes that moves one or two samples by their last bit.) Only the end of a fade-out,
        // which lets the last voices go after its block, takes its block alone.
        const bool fadeMayEnd = muted_ && !quiet_.load();
        int n = std::min(kBlock, frames - done);
        advance(n);
        while (!fadeMayEnd && done + n < frames && !eventWithin(std::min(kBlock, frames - done - n))) {
            const int more = std::min(kBlock, frames - done - n);
            advance(more);
            n += more;
        }
        fluid_->fluid_synth_write_float(synth_, n, left, 0, 1, right, 0, 1);
        float* o = out + 2 * done;
        if (!muted_ && fade_ >= 1.0f) {
            // Playing, the fade-in done: the fade stays at 1, and a product by 1 is exact.
            for (int i = 0; i < n; ++i) {
                o[2 * i] += left[i] * gain;
                o[2 * i + 1] += right[i] * gain;
            }
        } else {
            for (int i = 0; i < n; ++i) {
                fade_ = muted_ ? std::max(0.0f, fade_ - step) : std::min(1.0f, fade_ + step);
                o[2 * i] += left[i] * gain * fade_;
                o[2 * i + 1] += right[i] * gain * fade_;
            }
        }
        done += n;
        if (muted_ && fade_ <= 0.0f && !quiet_.load()) {
            // Faded out: the voices that are left can go, unless the loader is at work, which
            // kills them itself. Then the loader may go on.
            if (ready) fluid_->fluid_synth_all_sounds_off(synth_, -1);
            quiet_.store(true);
        }
    }
}

}  // namespace audio
