// The game's media commands carried out over one SDL audio stream.
//
// Every wave file opened under an alias ("waveaudio") is a voice of the mixer (audio_mix.h) of
// its own, so rewinding one alias never cuts off another. Waves are decoded once and kept: an
// effect opened again costs a look at the file (to notice that it has gone, which still fails
// the open with 275) and no decoding. The one MIDI tune ("sequencer") is read and parsed at its
// open and played through FluidSynth (music_synth.h), whose soundfont is loaded once, at start,
// off the game's thread.
//
// Who calls what: SdlBackend::MediaCommand hands every command the game sends to Command(),
// which is the media book's (platform/media_book.h): the book decides every answer, as it does
// for the page and the simulator, and calls this player only to make the sound. SdlBackend opens
// the player before the first paint (Start) and ends it in ExitProcess (Shutdown). The settings
// (soundfont, volumes) come from main() through the backend's options.
//
// Without an audio device the player is silent and refuses nothing: the book still looks for
// each open's file (275 when it is not there) and opens and closes the aliases, so the game sees
// the same results as with sound and its retry rule behaves the same.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/media_book.h"
#include "platform/audio/audio_mix.h"
#include "platform/audio/music_synth.h"

namespace sdl {

// The player's sound settings, read in app/ and handed over once at start.
struct AudioSettings {
    std::string soundfont;  // empty: KELPO_SOUNDFONT, SDL_SOUNDFONTS, then the system's default
    int musicVolume = 100;  // 0 .. 100
    int effectsVolume = 100;
    // From the environment, read by main(): KELPO_SOUNDFONT, SDL_SOUNDFONTS (a list separated by
    // ':'), and KELPO_AUDIO_PROBE, a file for the time stamps of the stream (the sound benchmark).
    std::string environmentSoundfont, sdlSoundfonts, probe;
};

class SdlMedia : private plat::MediaDevice {
public:
    SdlMedia() = default;
    ~SdlMedia() { Shutdown(); }
    SdlMedia(const SdlMedia&) = delete;
    SdlMedia& operator=(const SdlMedia&) = delete;

    // Opens the audio device. With `mute`, or when there is no device, the player stays silent;
    // a missing device is reported once on standard error, a muted start says nothing.
    void Start(bool mute, const AudioSettings& settings = {});

    // Carries out one command string; returns 0 or the failure code (see media_book.h).
    // "play ... wait" returns only when the sound has ended; the caller stands still meanwhile.
    int Command(std::string_view command) { return book_.Command(command); }

    // Closes every device, then the audio device itself. Called at the end of the process (and
    // by the destructor; a second call does nothing).
    void Shutdown();

    // The volumes, 0 to 100, applied from the next audio buffer on.
    void SetMusicVolume(int volume);
    void SetEffectsVolume(int volume);
    int MusicVolume() const { return musicVolume_; }
    int EffectsVolume() const { return effectsVolume_; }

    bool Audible() const { return audible_; }

private:
    struct Device {
        bool sequencer = false;
        int voice = -1;                               // waveaudio: the mixer voice of this alias
        std::shared_ptr<const audio::Wave> wave;      // waveaudio, when there is sound
        std::shared_future<void> converted;           // ready once `wave` holds its samples
        std::shared_ptr<const audio::MidiTune> tune;  // sequencer, when there is sound
    };
    // A decoded wave and the file it came from, to tell whether the file is still that one.
    struct CachedWave {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        std::shared_ptr<const audio::Wave> wave;
        std::shared_future<void> converted;
    };

    // The sound of the book's commands (plat::MediaDevice); nothing while silent.
    int Open(const std::string& alias, bool sequencer, const std::string& file) override;
    void Seek(const std::string& alias) override;
    void Play(const std::string& alias, bool wait) override;
    void Close(const std::string& alias) override;
    const CachedWave* LoadWave(const std::string& path);
    std::shared_future<void> Convert(std::function<void()> job);
    int FreeVoice() const;
    void WriteProbe(const std::string& line);
    void FlushProbe();

    plat::MediaBook book_{*this};
    std::map<std::string, Device> devices_;  // the open aliases' sounds, while there is sound
    std::map<std::string, CachedWave> waves_;        // by the file's path
    bool audible_ = false;
    unsigned int audioDevice_ = 0;
    int rate_ = 0;
    int bufferFrames_ = 0;
    std::unique_ptr<audio::MusicSynth> music_;
    std::unique_ptr<audio::Mixer> mixer_;
    std::string tuneOwner_;  // the alias whose tune the synthesiser has, "" for none
    uint64_t serial_ = 0;    // plays so far
    int musicVolume_ = 100;
    int effectsVolume_ = 100;
    std::FILE* probe_ = nullptr;  // KELPO_AUDIO_PROBE: the time-stamps of the stream
    // The effects' conversion to the mixer's rate and format, one after another on a thread of
    // its own (see LoadWave).
    std::thread converter_;
    std::mutex conversionsMutex_;
    std::condition_variable conversionsReady_;
    std::deque<std::packaged_task<void()>> conversions_;
    bool converterQuits_ = false;
};

}  // namespace sdl
