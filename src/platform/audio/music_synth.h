// The game's tunes through FluidSynth: one synthesiser for the whole run, its soundfont loaded
// once, and one tune at a time played from its parsed events (midi_file.h).
//
// Three threads meet here, each with its own part:
// - the audio thread (the mixer's callback, audio_mix.h) calls Apply() for the music commands
//   the game sent and Render() for every buffer; it plays the tune's events into the synthesiser
//   block by block, so their timing is the audio stream's own;
// - a loader thread of this class loads the soundfont at start-up and selects presets on spare
//   channels so that their samples are read from the soundfont before a tune starts (dynamic
//   sample loading: a large soundfont costs only the samples the tunes use). With the soundfont
//   cut to the tunes of the data directory, every tune's presets are selected at start-up and
//   kept, so a tune sounds from its first buffer; with the whole soundfont, each tune's are
//   selected when it is opened, in place of the last tune's. Both can take a long time with a
//   large soundfont, which is why neither runs on the game's thread nor on the audio thread;
// - the game's thread only parses the file (in the media layer) and queues commands.
// FluidSynth's own lock guards its state; the audio thread makes no call that takes that lock
// while the loader is at work (it only renders), so loading never holds up the sound.
//
// A tune that is told to play before its presets are ready waits at its start and begins as
// soon as they are: it is late by the loading time rather than missing its first notes. A tune
// whose presets were all loaded at start-up is made ready on the audio thread at its open,
// while the loader has nothing in hand, and starts in the buffer that takes up its play.
//
// Quitting waits for no more than the one preset being loaded: the loader looks at its stop
// between any two presets it loads, and a tune has at most kMaxTunePresets of them
// (midi_file.h), of which no more than the spare channels' 48 are loaded ahead.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/midi_file.h"
#include "platform/audio/soundfont_cut.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace audio {

// A place a soundfont may come from, and what chose it ("--soundfont", "KELPO_SOUNDFONT", ...),
// for the message when it cannot be loaded.
struct SoundfontChoice {
    std::string path;
    std::string source;
};

// The soundfonts to try, in order: --soundfont FILE, else $KELPO_SOUNDFONT, else every file of
// $SDL_SOUNDFONTS (a list separated by ':'), else Debian's default General MIDI soundfont links
// (the sf3 one first: it names the best soundfont installed, of either format). A choice the
// player made is not silently replaced by another: only the default links follow one another.
std::vector<SoundfontChoice> SoundfontCandidates(const std::string& option, const char* kelpoEnv, const char* sdlEnv);

struct FluidCalls;

class MusicSynth {
public:
    MusicSynth() = default;
    MusicSynth(const MusicSynth&) = delete;
    MusicSynth& operator=(const MusicSynth&) = delete;
    ~MusicSynth();

    // Makes the synthesiser at `sampleRate` and starts the loader thread, which loads the first
    // of `candidates` that will load. When none does, `onNoSoundfont` is called once (from the
    // loader thread) with a line for the player, and the tunes stay silent; it is called too,
    // once each, when the soundfont loaded lacks presets the tunes play or had parts out of
    // range left out (soundfont_cut.h), and when the loader fails. With `wait`, Start
    // returns only when the soundfont is loaded (for offline rendering and the benchmarks).
    // With `tuneDirectory`, the directory the tunes will be opened from, only the presets its
    // tunes sound on are loaded from the soundfont (soundfont_cut.h); a tune opened later that
    // needs another one has the whole soundfont loaded in their place before it plays.
    void Start(double sampleRate, std::vector<SoundfontChoice> candidates,
               std::function<void(const std::string&)> onNoSoundfont, bool wait = false,
               std::string tuneDirectory = "");
    // Tells the loader to stop, and returns at once: the loader ends after the preset it is
    // loading, if any, and prepares nothing more. The media layer calls it first when the game
    // quits, so that the loader winds down while the rest of the sound is closed.
    void RequestStop();
    // For the tests that compare the checked soundfont with the file as FluidSynth reads it
    // itself: before Start, has the file handed to FluidSynth whole and unchecked.
    void LoadUnchecked() { unchecked_ = true; }
    // Stops the loader, waits for it to end and frees the synthesiser. The audio thread must no
    // longer call in.
    void Shutdown();
    // For the tests, before Start: `watch` is called on the loader thread before each preset it
    // loads ahead of a tune.
    void WatchPresetLoads(std::function<void(const MidiPreset&)> watch) { watchPresetLoad_ = std::move(watch); }

    // ---- Audio thread ----
    // Commands, applied in the order the game sent them. `serial` identifies a play, so that a
    // waiting caller can tell when that play has ended (see FinishedPlays).
    void Open(std::shared_ptr<const MidiTune> tune);
    void Play(uint64_t serial);
    void Stop();
    void Close();
    // Adds `frames` stereo frames of music (interleaved) times `gain` to `out`. A few seconds
    // after a tune was stopped, or after it ended and its last voice was gone, the synthesiser
    // is no longer run at all until the next play.
    void Render(float* out, int frames, float gain);
    // The frames the synthesiser has been run for so far (for the tests).
    int64_t SynthesisedFrames() const { return synthesised_; }

    // ---- Any thread ----
    bool SoundfontLoaded() const { return loaded_.load(); }
    std::string SoundfontPath() const;
    // The serial of the last play that has come to its end (or was stopped); 0 when none has.
    uint64_t FinishedPlays() const { return finished_.load(); }
    // With `wait` at Start: blocks until the loader has prepared the tune last opened.
    void WaitUntilPrepared();
    // The voices sounding now (for the benchmarks).
    int ActiveVoices() const;
    // Whether the soundfont was loaded cut down to the tunes' presets, and is still.
    bool LoadedCut() const { return loadedCut_.load(); }

private:
    void LoaderMain(std::vector<SoundfontChoice> candidates);
    void RunLoader(std::vector<SoundfontChoice> candidates);
    int LoadSoundfont(const std::string& path, std::string& why);
    void LoadWholeSoundfont();
    void Prepare(const MidiTune& tune);
    void SelectOnSpareChannels(const std::vector<MidiPreset>& presets);
    bool KeepsEveryTunePreset() const;
    bool HeldAhead(const MidiTune& tune) const;
    void ReleaseTuneChannels();
    bool PreparedForCurrentTune() const { return prepared_.load() >= requested_.load(); }
    void Dispatch(const MidiEvent& e);
    void EndPlay();

    const FluidCalls* fluid_ = nullptr;  // the library's functions (music_synth.cpp)
    bool loaderStarted_ = false;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int soundfontId_ = -1;
    double rate_ = 44100;
    std::string soundfontPath_;  // written by the loader before loaded_ is set
    std::string tuneDirectory_;
    // The player's lines, from the loader thread: no soundfont, and what the one loaded lacks.
    std::function<void(const std::string&)> onNoSoundfont_;
    bool unchecked_ = false;
    // Loader thread only: the cut the soundfont was loaded from, while it is, and the name the
    // checked file (cut or whole) was loaded by.
    std::shared_ptr<const SoundfontCut> cut_;
    // What the tunes of the directory sound on, with the cut; written before loaderDone_ is set
    // and only read after, by the audio thread too while heldAhead_ says they are all held.
    std::vector<MidiPreset> tunePresets_;
    std::atomic<bool> heldAhead_{false};
    std::string servedName_;
    std::atomic<bool> loadedCut_{false};

    std::thread loader_;
    std::mutex jobsMutex_;
    std::condition_variable jobsReady_;
    std::deque<std::shared_ptr<const MidiTune>> jobs_;  // tunes to prepare, the newest last
    std::atomic<bool> stop_{false};  // set under jobsMutex_; read by the loader between presets too
    std::function<void(const MidiPreset&)> watchPresetLoad_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> loaderDone_{false};  // the soundfont load has been tried, loaded or not
    std::atomic<uint64_t> prepared_{0};    // the number of tunes the loader has prepared
    std::atomic<bool> quiet_{true};        // no tune is sounding: the loader may kill voices
    std::mutex preparedMutex_;
    std::condition_variable preparedChanged_;
    // Loader thread only: which preset each spare channel holds.
    std::vector<MidiPreset> spareHeld_;
    std::vector<bool> spareUsed_;

    // Audio thread only.
    std::shared_ptr<const MidiTune> tune_;
    std::atomic<uint64_t> requested_{0};  // tunes handed to the loader so far
    bool playing_ = false;     // told to play and not yet at its end or stopped
    bool started_ = false;     // playing, and its presets were ready: the events are going out
    bool switchPending_ = false;  // opened with its presets held, while the last tune fades out
    uint64_t playSerial_ = 0;
    int64_t position_ = 0;     // frames played of the tune
    size_t nextEvent_ = 0;
    float fade_ = 0;           // the music's own gain: 1 while a tune plays, ramped to 0 at a stop
    bool muted_ = true;        // stopped: the fade goes down and stays there until the next play
    int64_t idleFrames_ = 0;   // frames rendered since the fade reached 0, or since the last voice of an ended tune
    int64_t synthesised_ = 0;
    std::vector<float> block_;
    std::atomic<uint64_t> finished_{0};
};

}  // namespace audio
